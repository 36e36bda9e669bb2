#pragma once

#include "ConfigFiles.h"

#include "json/Json.h"

namespace tools::server {

// The activity announcements ("/activity/activityList"): the list of the content's
// "activityList" file, in display order. Its data is the array itself, without the common part.
class ActivityRoutes {
public:
    using Json = nlohmann::ordered_json;

    // The entries that are objects; an empty list when the content has none.
    static Json activityList(const ConfigFiles& config);
};

}  // namespace tools::server
