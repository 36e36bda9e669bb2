/*
 * Keeps the program's one account service in a function-local static, which instance() fills with
 * a DevelopmentStore whenever it finds it empty.
 */
#include "platform/store/QZ_NativeSDK.h"

#include "platform/store/DevelopmentStore.h"

namespace platform::store {
namespace {

Ref<QZ_NativeSDK>& single() {
    static Ref<QZ_NativeSDK> service;
    return service;
}

}  // namespace

Ref<QZ_NativeSDK> QZ_NativeSDK::instance() {
    if (!single()) single() = make<DevelopmentStore>();
    return single();
}

void QZ_NativeSDK::install(Ref<QZ_NativeSDK> service) {
    single() = std::move(service);
}

}  // namespace platform::store
