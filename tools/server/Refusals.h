#pragma once

#include <string>
#include <vector>

namespace tools::server {

// Why the server refuses a request, as the player reads it. Every refusal the server answers
// with is one of these (the reply's "error"), worded in the game's language and short enough
// for the client's flying-text plate; "{0}" stands for a number.
enum class Refusal {
    // Requests and sessions.
    badRequest,
    badParameters,
    routeNotServed,
    unknownServer,
    notFound,
    serverBusy,
    serverData,
    signInFirst,
    signInAgain,
    notYourSession,
    tokenNeeded,
    unknownAccount,
    noPlayerYet,
    playerExists,
    // Names.
    nameEmpty,
    nameBadCharacters,
    nameTooLong,
    nameTaken,
    renameCardNeeded,
    notLeaderCard,
    // Levels and purses.
    highestLevel,
    notEnoughExperience,
    opensAtLevel,
    vipLevelNeeded,
    notEnoughSilver,
    notEnoughGold,
    notEnoughEnergy,
    notEnoughPower,
    freeNotDue,
    noneLeftToday,
    // Items.
    notEnoughItems,
    itemUsedElsewhere,
    itemCannotBeUsed,
    keysShort,
    boxesShort,
    vipOpensFewer,
    itemNotSold,
    packBought,
    packOneAtATime,
    // Cards.
    cardNotYours,
    cardInLineUp,
    cardIntoItself,
    cardOwned,
    cardCannotBeSummoned,
    notEnoughFragments,
    lastBreakthrough,
    noPotential,
    notEnoughMedicine,
    noTrainingResult,
    lineUpEmpty,
    cardTwiceInLineUp,
    lineUpTooLong,
    // Equipment and skills.
    pieceNotYours,
    pieceWorn,
    pieceAtHighestLevel,
    pieceWrongPlace,
    noForgeMap,
    notEnoughForgeMaterials,
    cannotBeForged,
    skillNotYours,
    skillAtHighestLevel,
    chooseSkillsToFeed,
    skillChosenTwice,
    wornSkillNotFed,
    skillInBothPlaces,
    // Stages.
    noSuchMission,
    missionNotOpen,
    missionNotPassed,
    fightsLeftToday,
    battlesOrEnergyShort,
    batchCoolingDown,
    noCoolDown,
    areaMealTaken,
    threeStarsNeeded,
    // Activities.
    mealEaten,
    mealNotYet,
    mealPassed,
    nothingToSteal,
    loginDayNotReached,
    claimedAlready,
    noRewardDue,
    activityOver,
    // The duel and the tourney.
    openDuelFirst,
    cannotChallenge,
    notEnoughScore,
    notSignedUp,
    signedUpAlready,
    signUpClosed,
    battlePeriodNotBegun,
    noCamp,
    nobodyOfTheOtherCamp,
    opponentWithoutLineUp,
    nextBattleIn,
    buffAtHighest,
    // The daily climb.
    climbUnderWay,
    noClimb,
    noBuffNow,
    notEnoughStars,
    rewardOrBuffFirst,
    // Skill chapters.
    noSuchChapter,
    chapterFragmentsShort,
    fragmentHeld,
    chooseAnotherRival,
    nobodyHoldsIt,
    // Friends and messages.
    notYourself,
    noSuchPlayer,
    alreadyFriends,
    friendRequestWaiting,
    notFriends,
    alreadyEnemy,
    notEnemy,
    enemiesFull,
    noSuchMessage,
    messageEmpty,
    messageBadCharacters,
    messageTooLong,
    badKeyword,
    // Mail, practice and the tutorial.
    noSuchNotice,
    noticeWithoutReward,
    practiceNotOpen,
    nothingFed,
    tutorialOver,
    tutorialStepWrong,
    // The number of refusals (not one).
    count
};

class Refusals {
public:
    struct Entry {
        Refusal refusal;
        const char* name;  // as docs/server.md lists it
        const char* text;  // as the player reads it
    };

    // Every refusal, in the order of the enumeration.
    static const std::vector<Entry>& all();
    // The refusal's text, "{0}" filled with the value.
    static std::string text(Refusal refusal, const std::string& value = "");
};

}  // namespace tools::server
