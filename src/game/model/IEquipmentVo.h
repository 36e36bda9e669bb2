#pragma once

namespace game::model {

// The common mark of skill and equipment records, so that icon and slot widgets take either.
class IEquipmentVo {
public:
    virtual ~IEquipmentVo() = default;
};

}  // namespace game::model
