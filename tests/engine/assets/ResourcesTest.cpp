/*
 * Exercises the JSON asset loader end to end: tests put small files under a temporary root, load
 * them through Resources or AssetInstance, and check the object, the captured log lines and the
 * count of files read. Probe and its readAsset form the schema that these loads go through. The
 * resources root, the type registry, the environment and the cached instance outlive a single
 * test, so TempAssetRoot and the tests put back the root, the environment variable and the cache.
 * A LogCapture is created after the setup and before the call under test, so that it counts only
 * that call's lines.
 */
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/JsonFields.h"
#include "engine/assets/TempAssetRoot.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using testsupport::TempAssetRoot;

namespace {

// A small asset holding one field of every kind the loaders use.
struct Probe {
    // Keep this order in step with the names given to enumField in readAsset: "Warp" is the third
    // name and must come out as the third enumerator.
    enum class Mode { Slow, Fast, Warp };
    struct Item {
        std::string label;
        // A default other than zero shows that a record without "count" keeps it: {"label":
        // "first"} loads as {"first", 7}.
        int count = 7;
        friend bool operator==(const Item&, const Item&) = default;
    };

    // The scalar defaults differ from zero or empty, so a loader that cleared an absent field
    // would be caught. They also differ from the values in the Full test, so a field that was
    // never read is caught there.
    int number = 11;
    float ratio = 0.5f;
    bool flag = true;
    std::string text = "default";
    engine::Color tint{0.1f, 0.2f, 0.3f, 0.4f};
    engine::LayerMask mask{4u};
    engine::KeyCode key = engine::KeyCode::Q;
    engine::TemplateRef effect{"Default_Effect"};
    std::vector<engine::ClipRef> clips;
    Mode mode = Mode::Slow;
    std::vector<Item> items;

    // Member-wise equality lets the defaults test compare the whole object at once, and a field
    // added later is covered without touching that test.
    friend bool operator==(const Probe&, const Probe&) = default;

    static constexpr std::string_view kAssetType = "Probe";
    // The fields are passed by reference while they already hold their defaults, so an absent key
    // simply leaves the member alone. No result is checked here and the object is returned even
    // after a bad field; it is the loader that must turn such a read into a null result, as the
    // failure table verifies.
    static std::shared_ptr<Probe> readAsset(engine::AssetReader& r) {
        auto p = std::make_shared<Probe>();
        r.field("number", p->number);
        r.field("ratio", p->ratio);
        r.field("flag", p->flag);
        r.field("text", p->text);
        r.field("tint", p->tint);
        r.field("mask", p->mask);
        r.field("key", p->key);
        r.field("effect", p->effect);
        r.field("clips", p->clips);
        r.enumField("mode", p->mode, {"Slow", "Fast", "Warp"});
        // The callback gets a reader for one list element. Reading through e rather than r is what
        // makes the names relative to that element, giving paths such as items[1].count in
        // messages.
        r.records("items", p->items, [](engine::AssetReader& e, Item& item) {
            e.field("label", item.label);
            e.field("count", item.count);
        });
        return p;
    }
};

// A second class claiming the same type name.
struct ProbeImpostor {
    static constexpr std::string_view kAssetType = "Probe";
    // Ignores its reader, because the load through this class is expected to be turned down over
    // the type name.
    static std::shared_ptr<ProbeImpostor> readAsset(engine::AssetReader&) { return std::make_shared<ProbeImpostor>(); }
};

TEST(Resources, LoadsEveryKindOfField) {
    TempAssetRoot root;
    root.write("Probes/Full", R"({
        "type": "Probe", "number": -3, "ratio": 2, "flag": false, "text": "hello",
        "tint": {"r": 1, "g": 0.5, "b": 0.25}, "mask": ["Default", "UI"], "key": "LeftShift",
        "effect": null, "clips": ["Crash_1", "Crash_2"], "mode": "Warp",
        "items": [{"label": "first"}, {"label": "second", "count": 2}]
    })");
    const std::shared_ptr<Probe> p = Resources::load<Probe>("Probes/Full");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->number, -3);
    // The file has the integer 2, so a whole number must be accepted for a float field.
    EXPECT_EQ(p->ratio, 2.0f);
    EXPECT_FALSE(p->flag);
    EXPECT_EQ(p->text, "hello");
    // The file gives no "a", and the expected alpha is 1, not the 0.4 of Probe's default: a colour
    // that is present replaces the old one entirely instead of merging channel by channel.
    EXPECT_EQ(p->tint, (engine::Color{1, 0.5f, 0.25f, 1}));
    // Layer names are looked up and combined: "Default" is layer 0 and "UI" is layer 5. The
    // default mask of 4 must not remain mixed in.
    EXPECT_EQ(p->mask, engine::LayerMask::of(0) | engine::LayerMask::of(5));
    EXPECT_EQ(p->key, engine::KeyCode::LeftShift);
    // An explicit null empties the reference, unlike an absent key, which would have kept
    // "Default_Effect".
    EXPECT_TRUE(p->effect.empty());
    EXPECT_EQ(p->clips, (std::vector<engine::ClipRef>{{"Crash_1"}, {"Crash_2"}}));
    EXPECT_EQ(p->mode, Probe::Mode::Warp);
    EXPECT_EQ(p->items, (std::vector<Probe::Item>{{"first", 7}, {"second", 2}}));
}

TEST(Resources, AbsentFieldsKeepTheConstructorDefaults) {
    TempAssetRoot root;
    root.write("Bare", R"({"type": "Probe"})");
    LogCapture log;
    const std::shared_ptr<Probe> p = Resources::load<Probe>("Bare");
    ASSERT_NE(p, nullptr);
    // The comparison is with a freshly built Probe, so the expected values follow the member
    // initialisers. Absent fields are normal and must not log anything.
    EXPECT_EQ(*p, Probe{});
    EXPECT_TRUE(log.lines().empty());
}

TEST(Resources, UnknownFieldsAreIgnoredWithOneWarningNamingThem) {
    TempAssetRoot root;
    // Two unknown keys sit at different depths, one at the top and one inside a record, yet they
    // must share a single warning. The valid "number" beside them is still read.
    root.write("Extra", R"({"type": "Probe", "numbr": 5, "number": 6, "items": [{"count": 1, "colour": 2}]})");
    LogCapture log;
    const std::shared_ptr<Probe> p = Resources::load<Probe>("Extra");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->number, 6);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    ASSERT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("'Extra'"));
    EXPECT_TRUE(log.contains("numbr"));
    EXPECT_TRUE(log.contains("items[0].colour"));
}

// One row of the failure table. An absent file and an empty one are different cases: nullopt leads
// to "not found", while "" is a file that fails to parse.
struct FailureCase {
    const char* name;
    std::optional<std::string> file;     // nothing: no file at all
    std::vector<std::string> fragments;  // each must appear in the one error line
};

TEST(Resources, EveryFailureGivesNothingAndOneErrorLineNamingThePath) {
    const std::vector<FailureCase> cases{
        {"missing", std::nullopt, {"not found"}},
        {"malformed", R"({"type": "Probe", "number": })", {"malformed JSON", "parse error", "line 1"}},
        {"empty", "", {"malformed JSON"}},
        {"not an object", "[1, 2]", {"expected a JSON object"}},
        {"no type", R"({"number": 1})", {"expected type 'Probe'", "no \"type\""}},
        {"type not a string", R"({"type": 5})", {"expected type 'Probe'", "number 5"}},
        {"other type", R"({"type": "BL_Wheels", "number": 1})", {"expected type 'Probe', found 'BL_Wheels'"}},
        {"wrong field", R"({"type": "Probe", "number": "ten"})", {"field 'number'", "string \"ten\""}},
        {"wrong list element", R"({"type": "Probe", "clips": ["a", 3]})", {"field 'clips[1]'"}},
        {"wrong record field",
         R"({"type": "Probe", "items": [{"count": 1}, {"count": "x"}]})",
         {"field 'items[1].count'"}},
        {"record not an object", R"({"type": "Probe", "items": [3]})", {"field 'items[0]'", "expected an object"}},
        {"unknown enumerator", R"({"type": "Probe", "mode": "Reverse"})", {"field 'mode'", "Slow, Fast, Warp"}},
        // A good field before the bad one must not leave a half-loaded asset behind.
        {"late failure", R"({"type": "Probe", "number": 1, "items": [], "key": "Hyper"})", {"field 'key'", "Hyper"}},
    };
    TempAssetRoot root;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous row wrote, so a row without a file really finds none wherever
        // it stands in the table. Removing a file that does not exist is not an error.
        root.remove("Broken/Probe");
        if (c.file) root.write("Broken/Probe", *c.file);
        LogCapture log;
        EXPECT_EQ(Resources::load<Probe>("Broken/Probe"), nullptr);
        const std::vector<std::string> errors = log.errors();
        // Must be an ASSERT, since errors[0] is read below. The next check counts lines of all
        // levels, so a stray warning beside the error also fails.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_NE(errors[0].find("'Broken/Probe'"), std::string::npos) << errors[0];
        // The message has to carry the full file name as well as the resource path, so that a
        // wrong root can be recognised from the log.
        EXPECT_NE(errors[0].find((root.dir() / "Broken/Probe.json").string()), std::string::npos) << errors[0];
        for (const std::string& f : c.fragments) EXPECT_NE(errors[0].find(f), std::string::npos) << errors[0];
    }
}

TEST(Resources, AFolderWhereTheFileShouldBeIsReportedAsUnreadable) {
    TempAssetRoot root;
    // A directory with the asset's file name exists but has no contents to read, which must be
    // told apart from "not found".
    std::filesystem::create_directories(root.dir() / "Odd.json");
    LogCapture log;
    EXPECT_EQ(Resources::load<Probe>("Odd"), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.contains("'Odd'"));
    EXPECT_TRUE(log.contains("cannot be read"));
}

TEST(Resources, PathsLeavingTheRootAreRefusedWithoutReadingAnything) {
    // The refused paths would reach a real asset if they were followed.
    TempAssetRoot root;
    root.write("Secret", R"({"type": "Probe"})");
    root.write("inner/Ok", R"({"type": "Probe"})");
    // Moves the root one level down, so "../Secret" points at a file that exists. Without that, a
    // null result could just mean that nothing was there.
    Resources::setRoot(root.dir() / "inner");
    const std::string secret = (root.dir() / "Secret").string();
    for (const std::string& path :
         {std::string("../Secret"), std::string("x/../../Secret"), secret, std::string(".."), std::string(""),
          std::string("./Ok"), std::string("a//Ok"), std::string("Ok/"), std::string("..\\Secret")}) {
        SCOPED_TRACE(path);
        // The counter is compared across the load to show that the refusal comes before any file
        // is read. Spellings such as "./Ok" and "Ok/" would stay inside the root but are refused
        // as well.
        const uint64_t readBefore = Resources::filesRead();
        LogCapture log;
        EXPECT_EQ(Resources::load<Probe>(path), nullptr);
        EXPECT_EQ(Resources::filesRead(), readBefore);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("refused resource path '" + path + "'"), std::string::npos) << log.errors()[0];
        EXPECT_FALSE(Resources::fileFor(path).has_value());
    }
    // The control case: the plain path still loads, so the refusals above were not caused by an
    // unusable root.
    EXPECT_NE(Resources::load<Probe>("Ok"), nullptr);
}

TEST(Resources, RootIsTheEnvironmentsChoiceUnlessSetAndElseTheRepositoryAssets) {
    const char* saved = std::getenv("BRISKLANE_ASSETS");
    // Copies the value into a string, because the pointer from getenv may no longer be valid once
    // the environment is changed below.
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;

    unsetenv("BRISKLANE_ASSETS");
    EXPECT_EQ(Resources::root(), std::filesystem::path(BRISKLANE_ASSET_DIR));
    // A variable that is set but empty counts as unset and falls back to the repository assets.
    setenv("BRISKLANE_ASSETS", "", 1);
    EXPECT_EQ(Resources::root(), std::filesystem::path(BRISKLANE_ASSET_DIR));
    // The new value must show at once, so root() may not hold on to an environment value it saw
    // earlier.
    setenv("BRISKLANE_ASSETS", "/opt/brisklane/assets", 1);
    EXPECT_EQ(Resources::root(), std::filesystem::path("/opt/brisklane/assets"));
    EXPECT_EQ(Resources::fileFor("VXAssets/VX_Settings"),
              std::filesystem::path("/opt/brisklane/assets/VXAssets/VX_Settings.json"));
    // An explicit root wins over the variable, and setting an empty path gives the choice back to
    // the environment. TempAssetRoot relies on that in its destructor.
    Resources::setRoot("/tmp/elsewhere");
    EXPECT_EQ(Resources::root(), std::filesystem::path("/tmp/elsewhere"));
    Resources::setRoot({});
    EXPECT_EQ(Resources::root(), std::filesystem::path("/opt/brisklane/assets"));

    if (before) {
        setenv("BRISKLANE_ASSETS", before->c_str(), 1);
    } else {
        unsetenv("BRISKLANE_ASSETS");
    }
}

TEST(Resources, ATypeNameBelongsToOneClass) {
    TempAssetRoot root;
    root.write("P", R"({"type": "Probe", "number": 2})");
    // Loading through Probe first ensures that the name is taken before the other class claims it,
    // whichever tests ran earlier.
    ASSERT_NE(Resources::load<Probe>("P"), nullptr);
    EXPECT_TRUE(Resources::registerType<Probe>());  // the same reader again is fine
    LogCapture log;
    EXPECT_FALSE(Resources::registerType<ProbeImpostor>());
    EXPECT_EQ(Resources::load<ProbeImpostor>("P"), nullptr);
    // One error comes from registerType and one from load, which must refuse too instead of
    // reading the file with the wrong class.
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.contains("'Probe' is already registered"));
    // The rejected claim must not have displaced the first registration.
    EXPECT_NE(Resources::load<Probe>("P"), nullptr);
}

TEST(AssetInstance, LoadsOnceAndRetriesWhileMissing) {
    using Instance = engine::AssetInstance<Probe>;
    TempAssetRoot root;
    // The instance is static per asset type, so one left from earlier would make the first get
    // succeed.
    Instance::resetForTests();

    {
        LogCapture log;
        EXPECT_EQ(Instance::get("Once"), nullptr);
        EXPECT_EQ(Instance::get("Once"), nullptr);  // tried again: a second line
        EXPECT_EQ(log.errors().size(), 2u);
    }
    root.write("Once", R"({"type": "Probe", "number": 5})");
    // Taken after the failed attempts, so the single read expected below is that of the first
    // successful load.
    const uint64_t readBefore = Resources::filesRead();
    Probe* first = Instance::get("Once");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->number, 5);
    // Changing the file after the load must have no effect: the same pointer comes back, with no
    // second read.
    root.write("Once", R"({"type": "Probe", "number": 6})");
    EXPECT_EQ(Instance::get("Once"), first);
    EXPECT_EQ(Resources::filesRead(), readBefore + 1);

    // After a reset the next get loads afresh, and the old object is still alive for anyone
    // holding it (the sanitizer would catch a use after free here).
    Instance::resetForTests();
    Probe* second = Instance::get("Once");
    ASSERT_NE(second, nullptr);
    // Comparing addresses is meaningful only because the first object is still alive; freed memory
    // could have been handed out again for the second.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->number, 6);
    EXPECT_EQ(first->number, 5);
    Instance::resetForTests();
}

}  // namespace
