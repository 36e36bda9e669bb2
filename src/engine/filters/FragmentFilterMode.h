#pragma once

namespace engine::filters {

// Where the unfiltered object is drawn relative to a filter's output. Nothing validates a mode:
// every name other than ABOVE and BELOW draws the output only.
class FragmentFilterMode {
public:
    // The object first, the filter's output over it.
    static constexpr const char* ABOVE = "above";
    // The filter's output first, the object over it.
    static constexpr const char* BELOW = "below";
    // The filter's output only.
    static constexpr const char* REPLACE = "replace";

    // Holds only names: throws AbstractClassError.
    FragmentFilterMode();
};

}  // namespace engine::filters
