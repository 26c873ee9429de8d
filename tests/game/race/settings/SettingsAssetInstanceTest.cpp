// The access rules shared by all six settings assets: one object per process, loaded once,
// empty (and retried) while the resource is missing, broken or of another type.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/TempAssetRoot.h"
#include "engine/core/Log.h"
#include "game/race/settings/FreshSettingsAssets.h"
#include "game/vehicle/settings/CachedAsset.h"

using engine::LogCapture;
using engine::Resources;

namespace {

// Per asset: a member holding the wrong kind of value, and the field name the error must give.
template <class T>
struct BadField;
// The primary template is only declared, so a type added to AllSettingsAssets without its own
// specialization does not compile.
template <>
struct BadField<game::BL_BrisklaneProperties> {
    static constexpr const char* json = R"("_minimumSpeedForHighSpeed": "fast")";
    static constexpr const char* field = "'_minimumSpeedForHighSpeed'";
};
// The first entry is valid and the second is not, so the reported path has to carry the index of
// the failing element, 1, and not just the name of the list.
template <>
struct BadField<game::BL_PlayerCars> {
    static constexpr const char* json = R"("cars": [{"price": 100}, {"price": "cheap"}])";
    static constexpr const char* field = "'cars[1].price'";
};
// A number is no substitute for a boolean: 1 is refused, not read as true.
template <>
struct BadField<game::BL_Wheels> {
    static constexpr const char* json = R"("wheels": [{"unlocked": 1}])";
    static constexpr const char* field = "'wheels[0].unlocked'";
};
// A well-formed member comes first, so the error has to name the member that failed and not simply
// the first one in the file.
template <>
struct BadField<game::VX_Settings> {
    static constexpr const char* json = R"("fixedTimeStep": 0.02, "handbrakeKB": "Spacebar")";
    static constexpr const char* field = "'handbrakeKB'";
};
template <>
struct BadField<game::VX_GroundMaterials> {
    static constexpr const char* json = R"("frictions": [{"groundMaterial": 3}])";
    static constexpr const char* field = "'frictions[0].groundMaterial'";
};
// Here the list itself has the wrong kind, an object in place of an array, so the path stops at
// the field and has no index.
template <>
struct BadField<game::VX_ChangableWheels> {
    static constexpr const char* json = R"("wheels": {"wheel": "Wheel_Sport"})";
    static constexpr const char* field = "'wheels'";
};

// Runs each test below once per asset type. The type supplies its own resource path and type name,
// so the tests hold no asset-specific text apart from what BadField gives.
template <class T>
class SettingsAssetInstance : public ::testing::Test {
protected:
    // Writes a file with the right type tag followed by the given members, which are raw JSON
    // without the outer braces. An empty string leaves out the comma as well, giving an object
    // that holds only its type.
    void put(const std::string& members) const {
        const std::string type = "\"type\": \"" + std::string(T::kAssetType) + "\"";
        root_.write(T::kResourcePath, "{" + type + (members.empty() ? "" : ", " + members) + "}");
    }
    // The path in the quotes that log lines put around it, so a search cannot match a longer path
    // that merely contains it.
    std::string path() const { return "'" + std::string(T::kResourcePath) + "'"; }

    // Members are destroyed in reverse order, so the temporary root goes before fresh_ does.
    testsupport::FreshSettingsAssets fresh_;
    testsupport::TempAssetRoot root_;
};

using AllSettingsAssets = ::testing::Types<game::BL_BrisklaneProperties, game::BL_PlayerCars, game::BL_Wheels,
                                           game::VX_Settings, game::VX_GroundMaterials, game::VX_ChangableWheels>;
TYPED_TEST_SUITE(SettingsAssetInstance, AllSettingsAssets);

TYPED_TEST(SettingsAssetInstance, EveryAccessGivesTheSameObjectReadOnce) {
    // The this-> is required: the base class depends on the type parameter, so the compiler does
    // not look there for a bare name.
    this->put("");
    // The counter is shared by the whole process, so only its growth from here on says anything
    // about this test.
    const uint64_t readBefore = Resources::filesRead();
    TypeParam* first = TypeParam::Instance();
    ASSERT_NE(first, nullptr);
    // Changing the file afterwards changes nothing: the asset is not read again.
    this->root_.write(TypeParam::kResourcePath, "not json");
    // The file now holds text that could not load, so getting the same pointer back shows that the
    // loaded object is kept.
    EXPECT_EQ(TypeParam::Instance(), first);
    game::CachedAsset<TypeParam> cached;
    EXPECT_EQ(cached.get(), first);
    // One read covers all three accesses, the one through the newly made CachedAsset included.
    EXPECT_EQ(Resources::filesRead(), readBefore + 1);
}

TYPED_TEST(SettingsAssetInstance, EmptyWhileMissingOrOfAnotherTypeAndLoadedOnceFixed) {
    // The same handle lives through all three stages, so its last check shows that a handle that
    // was empty earlier does not stay empty.
    game::CachedAsset<TypeParam> cached;
    {
        LogCapture log;
        EXPECT_EQ(TypeParam::Instance(), nullptr);
        // Testing the handle is an access in its own right, which is why two errors are expected
        // below.
        EXPECT_FALSE(cached);
        EXPECT_EQ(log.errors().size(), 2u);  // each access tried, and said so
        EXPECT_TRUE(log.contains(this->path()));
    }
    this->root_.write(TypeParam::kResourcePath, R"({"type": "BL_SomethingElse"})");
    {
        LogCapture log;
        const uint64_t readBefore = Resources::filesRead();
        EXPECT_EQ(TypeParam::Instance(), nullptr);
        EXPECT_EQ(TypeParam::Instance(), nullptr);
        // Two accesses give two reads: a failure is not remembered, so a corrected file is picked
        // up by the next access.
        EXPECT_EQ(Resources::filesRead(), readBefore + 2);
        ASSERT_EQ(log.errors().size(), 2u);
        const std::string line = log.errors()[0];
        EXPECT_NE(line.find(this->path()), std::string::npos) << line;
        EXPECT_NE(line.find("expected type '" + std::string(TypeParam::kAssetType) + "', found 'BL_SomethingElse'"),
                  std::string::npos)
            << line;
    }
    this->put("");
    TypeParam* loaded = TypeParam::Instance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(cached.get(), loaded);
    EXPECT_EQ(TypeParam::Instance(), loaded);
}

TYPED_TEST(SettingsAssetInstance, MalformedJsonIsOneErrorNamingThePath) {
    // The object breaks off after a comma, so it is the parser that fails, although the type tag
    // before that point is correct.
    this->root_.write(TypeParam::kResourcePath, "{\"type\": \"" + std::string(TypeParam::kAssetType) + "\",");
    LogCapture log;
    EXPECT_EQ(TypeParam::Instance(), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    // Errors and lines are both counted, so a warning beside the error would fail the test too.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.errors()[0].find(this->path()), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("malformed JSON"), std::string::npos) << log.errors()[0];
}

TYPED_TEST(SettingsAssetInstance, AFieldOfTheWrongKindIsOneErrorNamingTheField) {
    this->put(BadField<TypeParam>::json);
    LogCapture log;
    EXPECT_EQ(TypeParam::Instance(), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.errors()[0].find(this->path()), std::string::npos) << log.errors()[0];
    // The field constants include their quotes, so the text searched for is, for example, field
    // 'cars[1].price'.
    EXPECT_NE(log.errors()[0].find(std::string("field ") + BadField<TypeParam>::field), std::string::npos)
        << log.errors()[0];
}

TYPED_TEST(SettingsAssetInstance, AbsentFieldsAreTheConstructorDefaults) {
    this->put(R"("someFieldFromAnOlderVersion": 1)");
    LogCapture log;
    TypeParam* asset = TypeParam::Instance();
    ASSERT_NE(asset, nullptr);
    // Compares the whole object, so a field whose default on loading differs from the
    // constructor's is caught as long as operator== covers it.
    EXPECT_TRUE(*asset == TypeParam{});
    // Counts errors and not all lines: the unknown member may be mentioned in the log, but it must
    // not fail the load.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

}  // namespace
