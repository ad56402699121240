// The timing table: every getter at every speed setting, in single precision.
#include <gtest/gtest.h>

#include "economy/G.h"
#include "presentation/GameSpeedManager.h"

namespace {

using Getter = float (*)();

// Pairs a getter with the literal it is checked against; name only serves failure messages. In
// kScaled the base is multiplied by the factor of the current setting, in kFixed it is already the
// whole result.
struct Row {
    const char* name;
    Getter get;
    float base;
};

// Getters that must return their base times the current factor. A new row needs a base listed in
// the table of ValuesOfEachBaseAtSettingsOneToFour, or the count at the end of that test fails.
const Row kScaled[] = {
    {"GameReadyEnd", GameSpeedManager::GameReadyEnd, 0.3f},
    {"BadakClosedCardTurnDelay", GameSpeedManager::BadakClosedCardTurnDelay, 0.2f},
    {"UserClosedGetDelay", GameSpeedManager::UserClosedGetDelay, 0.2f},
    {"BombCardMoveDelay", GameSpeedManager::BombCardMoveDelay, 0.2f},
    {"ShakeDelay", GameSpeedManager::ShakeDelay, 0.2f},
    {"BadakClosedCardTurn", GameSpeedManager::BadakClosedCardTurn, 0.15f},
    {"BadakClosedToUserClosed", GameSpeedManager::BadakClosedToUserClosed, 0.15f},
    {"CardToUserOpened", GameSpeedManager::CardToUserOpened, 0.15f},
    {"ComClosedGet", GameSpeedManager::ComClosedGet, 0.15f},
    {"UserClosedGet", GameSpeedManager::UserClosedGet, 0.15f},
    {"SelectBonusCardPutDown", GameSpeedManager::SelectBonusCardPutDown, 0.15f},
    {"BombCardMove", GameSpeedManager::BombCardMove, 0.15f},
    {"ViewModeChange", GameSpeedManager::ViewModeChange, 0.15f},
    {"GameReadyCardSend", GameSpeedManager::GameReadyCardSend, 0.1f},
    {"SelectCardPutDownNone", GameSpeedManager::SelectCardPutDownNone, 0.1f},
    {"SmogAnimation", GameSpeedManager::SmogAnimation, 0.1f},
    {"SelectCardPutDown", GameSpeedManager::SelectCardPutDown, 0.05f},
    {"BadakOpenedAddAnimation", GameSpeedManager::BadakOpenedAddAnimation, 0.05f},
};

// Getters that must return their base bit for bit at any setting tried. 0.3f is also a base in
// kScaled, so the value alone does not tell which kind a getter is.
const Row kFixed[] = {
    {"PopupSpeed", GameSpeedManager::PopupSpeed, 0.25f},
    {"GameReadySortDelay", GameSpeedManager::GameReadySortDelay, 0.3f},
    {"GameReadyBadakCardMove", GameSpeedManager::GameReadyBadakCardMove, 0.3f},
    {"Shake", GameSpeedManager::Shake, 0.1f},
};

// The product as a float multiplication: volatile keeps the compiler from widening it.
float product(float base, float factor) {
    volatile float b = base, f = factor;
    return b * f;
}

// The setting sits in the object that G::GetInstance() hands out, shared by whatever else runs in
// this process. Each test overwrites it freely, and TearDown puts it back even after a failed
// assertion.
class SpeedTable : public ::testing::Test {
  protected:
    void SetUp() override { saved = G::GetInstance()->m_iGameSpeed; }
    void TearDown() override { G::GetInstance()->m_iGameSpeed = saved; }
    int saved = 3;
};

TEST_F(SpeedTable, EveryScaledGetterAtEverySetting) {
    // Settings 1 to 4 come first; then 0, -1, 5 and 99 lie outside that range and must fall back
    // to the factor of setting 4.
    struct Setting {
        int value;
        float factor;
    } settings[] = {{1, 0.9f}, {2, 0.6f}, {3, 0.3f}, {4, 0.17f}, {0, 0.17f}, {-1, 0.17f}, {5, 0.17f}, {99, 0.17f}};
    for (const Setting& s : settings) {
        G::GetInstance()->m_iGameSpeed = s.value;
        // The factor is compared on its own first, so a wrong factor can be told from a wrong base
        // in a getter.
        EXPECT_EQ(GameSpeedManager::GetFactor(), s.factor) << "setting " << s.value;
        for (const Row& r : kScaled) {
            float expected = product(r.base, s.factor);
            EXPECT_EQ(r.get(), expected) << r.name << " at setting " << s.value;
            // GetSpeed given the same base must reach the same float as the named getter, with no
            // tolerance.
            EXPECT_EQ(GameSpeedManager::GetSpeed(r.base), expected) << r.name << " at setting " << s.value;
        }
    }
}

// Compares with written-out decimals instead of a product computed here, so a mistake shared with
// product() would still show. For instance base 0.2 at setting 4 is 0.2 * 0.17 = 0.034, the last
// entry of its row.
TEST_F(SpeedTable, ValuesOfEachBaseAtSettingsOneToFour) {
    struct Published {
        float base;
        float at[4]; // settings 1, 2, 3, 4
    } table[] = {
        {0.3f, {0.27f, 0.18f, 0.09f, 0.051f}},     {0.2f, {0.18f, 0.12f, 0.06f, 0.034f}},
        {0.15f, {0.135f, 0.09f, 0.045f, 0.0255f}}, {0.1f, {0.09f, 0.06f, 0.03f, 0.017f}},
        {0.05f, {0.045f, 0.03f, 0.015f, 0.0085f}},
    };
    int checked = 0;
    for (const Row& r : kScaled) {
        for (const Published& p : table) {
            // Exact comparison of floats works here because both tables spell the base with the
            // same literal.
            if (p.base != r.base) continue;
            for (int setting = 1; setting <= 4; ++setting) {
                G::GetInstance()->m_iGameSpeed = setting;
                EXPECT_NEAR(r.get(), p.at[setting - 1], 1e-6f) << r.name << " at setting " << setting;
            }
            ++checked;
        }
    }
    // The bases in the table are distinct, so a row counts once at most. Reaching all 18 proves
    // that no getter was skipped for want of a matching base.
    EXPECT_EQ(checked, (int)(sizeof kScaled / sizeof kScaled[0]));
}

TEST_F(SpeedTable, PublishedValuesAtTheDefaultAndFastestSettings) {
    G::GetInstance()->m_iGameSpeed = 3;
    EXPECT_NEAR(GameSpeedManager::BadakClosedCardTurn(), 0.045f, 1e-7f);
    EXPECT_NEAR(GameSpeedManager::GameReadyEnd(), 0.09f, 1e-7f);
    G::GetInstance()->m_iGameSpeed = 1;
    // Single precision: 0.15f * 0.9f, which is not the float nearest to 0.135.
    EXPECT_EQ(GameSpeedManager::BadakClosedCardTurn(), product(0.15f, 0.9f));
    EXPECT_NEAR(GameSpeedManager::BadakClosedCardTurn(), 0.135f, 1e-6f);
    // Both settings use the factor 0.17: 0.15 * 0.17 = 0.0255 and 0.05 * 0.17 = 0.0085.
    for (int setting : {4, 0}) {
        G::GetInstance()->m_iGameSpeed = setting;
        EXPECT_NEAR(GameSpeedManager::BombCardMove(), 0.0255f, 1e-7f) << "setting " << setting;
        EXPECT_NEAR(GameSpeedManager::SelectCardPutDown(), 0.0085f, 1e-7f) << "setting " << setting;
    }
}

TEST_F(SpeedTable, FixedGettersIgnoreTheSetting) {
    // 0 and 7 are outside 1 to 4, so the fallback is covered as well.
    for (int setting : {0, 1, 2, 3, 4, 7}) {
        G::GetInstance()->m_iGameSpeed = setting;
        for (const Row& r : kFixed)
            EXPECT_EQ(r.get(), r.base) << r.name << " at setting " << setting;
    }
}

// A getter must read the setting on each call and keep no earlier result. The values go from about
// 0.135 down to 0.0255 and up again to 0.09, so a change in either direction has to take effect.
TEST_F(SpeedTable, ChangingTheSettingChangesTheNextCall) {
    G::GetInstance()->m_iGameSpeed = 1;
    float slow = GameSpeedManager::UserClosedGet();
    G::GetInstance()->m_iGameSpeed = 4;
    float fast = GameSpeedManager::UserClosedGet();
    EXPECT_EQ(slow, product(0.15f, 0.9f));
    EXPECT_EQ(fast, product(0.15f, 0.17f));
    G::GetInstance()->m_iGameSpeed = 2;
    EXPECT_EQ(GameSpeedManager::UserClosedGet(), product(0.15f, 0.6f));
}

} // namespace
