/*
 * Filters the "list" array of the "activityList" table: entries keep their order, non-objects are
 * skipped, and a missing or non-array "list" yields an empty array.
 */
#include "ActivityRoutes.h"

namespace tools::server {

ActivityRoutes::Json ActivityRoutes::activityList(const ConfigFiles& config) {
    Json list = Json::array();
    const Json& file = config.table("activityList");
    const auto it = file.find("list");
    if (it == file.end() || !it->is_array()) return list;
    for (const auto& entry : *it)
        if (entry.is_object()) list.push_back(entry);
    return list;
}

}  // namespace tools::server
