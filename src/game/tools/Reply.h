#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace game::tools {

// How the game takes a server reply into what it holds. A member is taken only when it has the
// type the held value needs, as the runtime's conversions accept it: a number, or a text that
// reads as one, where a number is read; a text or a number where a text is read; a list where a
// list is read and an object where an object is read. A member of another type gives no value,
// so that the caller keeps what it held, and is traced once; a missing member gives no value
// without a trace, unless the reply must carry it.
class Reply {
public:
    using Json = platform::Json;

    enum Need { OPTIONAL, REQUIRED };

    // A number truncated and wrapped to 32 bits, as Record::intValue reads it.
    static std::optional<int32_t> intMember(const Json& reply, std::string_view key,
                                            Need need = OPTIONAL);
    // A count or amount, clamped to the 32-bit range, as Record::countValue reads it.
    static std::optional<int32_t> countMember(const Json& reply, std::string_view key,
                                              Need need = OPTIONAL);
    static std::optional<double> numberMember(const Json& reply, std::string_view key,
                                              Need need = OPTIONAL);
    // A text, or a number in its text form.
    static std::optional<std::string> textMember(const Json& reply, std::string_view key,
                                                 Need need = OPTIONAL);
    // true or false.
    static std::optional<bool> flagMember(const Json& reply, std::string_view key,
                                          Need need = OPTIONAL);
    // The member itself when it is a list (array), an object, or either.
    static const Json* listMember(const Json& reply, std::string_view key, Need need = OPTIONAL);
    static const Json* objectMember(const Json& reply, std::string_view key, Need need = OPTIONAL);
    static const Json* collectionMember(const Json& reply, std::string_view key,
                                        Need need = OPTIONAL);

    // The same for a value already at hand (a list's entry, a member found by other means);
    // `what` names it in the trace.
    static std::optional<int32_t> intOf(const Json& value, std::string_view what);
    static std::optional<int32_t> countOf(const Json& value, std::string_view what);
    static std::optional<double> numberOf(const Json& value, std::string_view what);
    static std::optional<std::string> textOf(const Json& value, std::string_view what);

    // A number member where a missing one reads 0 (as Record::intField reads it): one of
    // another type gives `held`.
    static int32_t intField(const Json& reply, std::string_view key, int32_t held);

    // Sets held from the member when it has the type; true when it did.
    static bool takeInt(const Json& reply, std::string_view key, int32_t& held);
    static bool takeCount(const Json& reply, std::string_view key, int32_t& held);
    static bool takeText(const Json& reply, std::string_view key, std::string& held);
    // Copies the member into held when it is a list / an object / either.
    static bool takeList(const Json& reply, std::string_view key, Json& held, Need need = OPTIONAL);
    static bool takeObject(const Json& reply, std::string_view key, Json& held,
                           Need need = OPTIONAL);
    static bool takeCollection(const Json& reply, std::string_view key, Json& held,
                               Need need = OPTIONAL);

    // A record of the reply that replaces a held one (a card, a skill, a piece): the new record,
    // except that a member of another type than the held record's member of its key keeps the
    // held member (objects compared member by member). Members the held record lacks, or holds
    // as null, are taken as they come.
    static Json replacement(const Json& held, const Json& incoming);

    // While one lives (the request client holds one while a reply is handled), a member that
    // several readers refuse is traced once.
    class OneReading {
    public:
        OneReading();
        ~OneReading();
        OneReading(const OneReading&) = delete;
        OneReading& operator=(const OneReading&) = delete;

    private:
        bool mOuter;
    };

private:
    static const Json* found(const Json& reply, std::string_view key, Need need);
};

}  // namespace game::tools
