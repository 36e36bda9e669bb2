#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools::server {

// The new-player tutorial's routes ("/guide/..."). While the tutorial runs, the client sends the
// request of each of its checkpoints to the checkpoint's route with "step" = the checkpoint:
// 2 and 5 "/guide/duplicateStart", 3 "/guide/cardRecruit", 4 "/guide/deckSave", 6
// "/guide/cardSave", 7 "/guide/equipmentUpLevel". The stored tutorial value ("user_info"
// "guide": 0 new, the last checkpoint served, 1 done) orders them: the next checkpoint is served
// and recorded; the one last recorded is answered again with its recorded reply ("guide_reply"
// in the state), granting nothing twice; any other step, or a finished tutorial, is refused.
class GuideRoutes {
public:
    using Json = nlohmann::ordered_json;

    struct Route {
        const char* path;
        std::vector<int64_t> steps;
    };
    static const std::vector<Route>& routes();

    // The checkpoint that follows the stored tutorial value, 0 when none does (done, or 7).
    static int64_t nextCheckpoint(int64_t guide);

    // Route number route of routes() for the player's state (recovered by the caller).
    static Routes::Reply handle(size_t route, const ConfigFiles& config, uint64_t seed,
                                const FormParams& params, Json& state, int64_t now);

    // The tutorial's draw: a B card of the player's camp that it does not own (any camp when
    // its own has none left), the same for the same seed and player; 0 when there is none.
    static int64_t recruitCardId(const ConfigFiles& config, uint64_t seed, const Json& state);
    // The weapon the second tutorial fight drops: the table's first weapon of rarity B (the
    // first weapon when there is none); 0 without weapons.
    static int64_t weaponTypeId(const ConfigFiles& config);

private:
    static Routes::Reply serve(int64_t step, const ConfigFiles& config, uint64_t seed,
                               const FormParams& params, Json& state, int64_t now);
    static Routes::Reply recruit(const ConfigFiles& config, uint64_t seed,
                                 const FormParams& params, Json& state, int64_t now);
    static Routes::Reply upLevel(const ConfigFiles& config, const FormParams& params, Json& state,
                                 int64_t now);
};

}  // namespace tools::server
