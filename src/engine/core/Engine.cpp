#include "engine/core/Engine.h"

#include <algorithm>
#include <utility>

#include "engine/core/RenderSupport.h"
#include "engine/events/Event.h"
#include "platform/Error.h"
#include "platform/display/GpuStage.h"
#include "platform/events/Event.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuProgram.h"

namespace engine::core {

namespace {

Engine* sCurrent = nullptr;
bool sHandleLostContext = false;

std::vector<Engine*>& allEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

// The data kept per GpuStage and shared by every engine on it; an entry goes with its GpuStage.
struct ContextData {
    platform::WeakRef<platform::display::GpuStage> gpuStage;
    std::shared_ptr<void> programs;
};

std::vector<ContextData>& contextData() {
    static std::vector<ContextData> data;
    return data;
}

ContextData& contextDataFor(platform::display::GpuStage* gpuStage) {
    auto& data = contextData();
    std::erase_if(data, [](const ContextData& d) { return !d.gpuStage.alive(); });
    for (ContextData& d : data) {
        if (d.gpuStage.get() == gpuStage) return d;
    }
    return data.emplace_back(ContextData{gpuStage, nullptr});
}

}  // namespace

Engine::Engine(platform::display::GpuStage* gpuStage, const platform::geom::Rectangle* viewPort,
               std::string profile)
    : mGpuStage(gpuStage), mProfile(std::move(profile)) {
    if (!gpuStage) throw platform::ArgumentError("GpuStage must not be null");
    platform::gpu::GpuContext* context = gpuStage->gpuContext();
    if (!context || context->driverInfo() == platform::gpu::GpuContext::DISPOSED) {
        throw platform::ArgumentError("The GpuStage holds no GPU context");
    }
    allEngines().push_back(this);
    makeCurrent();
    mViewPort = viewPort ? *viewPort
                         : platform::geom::Rectangle(0, 0, context->backBufferWidth(),
                                                     context->backBufferHeight());
    mStageWidth = static_cast<int32_t>(mViewPort.width);
    mStageHeight = static_cast<int32_t>(mViewPort.height);
    // Priority 10: the engine takes a new context before its dependants (priority 0) rebuild.
    mContextListener = platform::Function::weak(this, &Engine::onContextCreated);
    gpuStage->addEventListener(platform::events::Event::GPU_CONTEXT_CREATE, mContextListener, false,
                               10, true);
    initializeGraphicsAPI();
}

Engine::~Engine() {
    dispose();
}

void Engine::dispose() {
    if (auto stage = mGpuStage.lock()) {
        stage->removeEventListener(platform::events::Event::GPU_CONTEXT_CREATE, mContextListener);
    }
    if (sCurrent == this) sCurrent = nullptr;
    std::erase(allEngines(), this);
}

void Engine::makeCurrent() {
    sCurrent = this;
}

Engine* Engine::current() {
    return sCurrent;
}

const std::vector<Engine*>& Engine::all() {
    return allEngines();
}

platform::gpu::GpuContext* Engine::currentContext() {
    return sCurrent ? sCurrent->context() : nullptr;
}

double Engine::currentContentScaleFactor() {
    return sCurrent ? sCurrent->contentScaleFactor() : 1.0;
}

bool Engine::handleLostContext() {
    return sHandleLostContext;
}

void Engine::setHandleLostContext(bool value) {
    if (sCurrent) {
        throw platform::IllegalOperationError(
            "'handleLostContext' must be set before Engine instance is created");
    }
    sHandleLostContext = value;
}

void Engine::resetForTesting() {
    sCurrent = nullptr;
    sHandleLostContext = false;
}

platform::gpu::GpuContext* Engine::context() const {
    return mContext.get();
}

bool Engine::contextValid() const {
    return mContext && mContext->driverInfo() != platform::gpu::GpuContext::DISPOSED;
}

platform::display::GpuStage* Engine::gpuStage() const {
    return mGpuStage.get();
}

int32_t Engine::backBufferWidth() const {
    return static_cast<int32_t>(mViewPort.width);
}

int32_t Engine::backBufferHeight() const {
    return static_cast<int32_t>(mViewPort.height);
}

double Engine::contentScaleFactor() const {
    return mViewPort.width / mStageWidth;
}

void Engine::setStageSize(double width, double height) {
    mStageWidth = static_cast<int32_t>(width);
    mStageHeight = static_cast<int32_t>(height);
}

void Engine::initializeGraphicsAPI() {
    mContext = mGpuStage.get()->gpuContext();
    // Programs of an earlier context belong to it: they are dropped, not disposed.
    contextDataFor(mGpuStage.get()).programs = std::make_shared<ProgramTable>();
    dispatchEventWith(events::Event::GPU_CONTEXT_CREATE, false, mContext.get());
}

void Engine::onContextCreated(platform::events::Event*) {
    // The context this engine shares is announced again only after a loss.
    if (!sHandleLostContext || contextValid()) return;
    makeCurrent();
    initializeGraphicsAPI();
}

Engine::ProgramTable& Engine::programs() const {
    return *std::static_pointer_cast<ProgramTable>(contextDataFor(mGpuStage.get()).programs);
}

platform::Ref<platform::gpu::GpuProgram> Engine::registerProgram(
    std::string_view name, platform::utils::ByteArray* vertexShader,
    platform::utils::ByteArray* fragmentShader) {
    deleteProgram(name);
    platform::Ref<platform::gpu::GpuProgram> program = mContext->createProgram();
    program->upload(vertexShader, fragmentShader);
    programs().insert_or_assign(std::string(name), program);
    return program;
}

platform::Ref<platform::gpu::GpuProgram> Engine::registerProgramFromSource(
    std::string_view name, std::string_view vertexShader, std::string_view fragmentShader) {
    deleteProgram(name);
    platform::Ref<platform::gpu::GpuProgram> program =
        RenderSupport::assembleShader(vertexShader, fragmentShader);
    programs().insert_or_assign(std::string(name), program);
    return program;
}

void Engine::deleteProgram(std::string_view name) {
    ProgramTable& table = programs();
    auto it = table.find(name);
    if (it == table.end()) return;
    if (it->second) it->second->dispose();
    table.erase(it);
}

platform::gpu::GpuProgram* Engine::getProgram(std::string_view name) const {
    const ProgramTable& table = programs();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

bool Engine::hasProgram(std::string_view name) const {
    return programs().count(name) > 0;
}

}  // namespace engine::core
