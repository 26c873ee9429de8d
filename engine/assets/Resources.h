#pragma once
// Authored assets loaded by resource path.
//
// A resource path such as "BL_Assets/BL_Wheels" names the file <root>/BL_Assets/BL_Wheels.json.
// Each file is a JSON object whose "type" field names the asset's class; the other members are
// the class's fields by name. Members the class does not know are ignored, absent ones keep the
// class's constructor default. Every failure leaves the caller with nothing and writes exactly one
// error line naming the resource path: a refused path, a missing or unreadable file, malformed
// JSON, a type other than the one asked for, or a field holding the wrong kind of value (an asset
// is never half loaded).
//
// An asset class T takes part by providing
//     static constexpr std::string_view kAssetType = "T";
//     static std::shared_ptr<T> readAsset(engine::AssetReader& reader);   // see JsonFields.h
// and is loaded with Resources::load<T>(path). Everything runs on the main thread.
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetReader;

template <class T>
concept LoadableAsset = requires(AssetReader& reader) {
    { T::kAssetType } -> std::convertible_to<std::string_view>;
    { T::readAsset(reader) } -> std::convertible_to<std::shared_ptr<T>>;
};

class Resources {
public:
    using ReadFn = std::shared_ptr<void> (*)(AssetReader& reader);

    // The folder resource paths are relative to. An empty path goes back to the default:
    // $BRISKLANE_ASSETS when set and not empty, else the repository's assets/ folder.
    static void setRoot(std::filesystem::path root);
    static std::filesystem::path root();

    // The file a resource path names, or nothing when the path is refused: empty, absolute,
    // or holding an empty, "." or ".." segment or a backslash. Logs nothing.
    static std::optional<std::filesystem::path> fileFor(std::string_view resourcePath);

    // Registers the reader of an asset type name. Registering the same reader again is
    // harmless; a second, different reader for a taken name is refused (one error line).
    static bool registerType(std::string_view typeName, ReadFn read);
    template <LoadableAsset T>
    static bool registerType() {
        return registerType(T::kAssetType, &readErased<T>);
    }

    // Loads the asset at resourcePath as a T (registering T on first use); null on any failure.
    template <LoadableAsset T>
    static std::shared_ptr<T> load(std::string_view resourcePath) {
        return std::static_pointer_cast<T>(loadAs(resourcePath, T::kAssetType, &readErased<T>));
    }

    // How many asset files have been opened and read so far (whatever came of them).
    static uint64_t filesRead();

private:
    template <LoadableAsset T>
    static std::shared_ptr<void> readErased(AssetReader& reader) {
        return T::readAsset(reader);
    }
    static std::shared_ptr<void> loadAs(std::string_view resourcePath, std::string_view typeName, ReadFn read);
};

// The one process-wide instance of an asset class: loaded from its resource path on the first
// get(), and again on every get() while loading keeps failing (so a missing asset returns null
// and is retried). Once loaded the same object is returned for the life of the process.
template <LoadableAsset T>
class AssetInstance {
public:
    static T* get(std::string_view resourcePath) {
        State& s = state();
        if (!s.current) s.current = Resources::load<T>(resourcePath);
        return s.current.get();
    }

    // For tests: the next get() loads afresh. The forgotten instance is kept alive, so raw
    // pointers that consumers cached stay valid until the process ends.
    static void resetForTests() {
        State& s = state();
        if (s.current) s.retired.push_back(std::move(s.current));
        s.current.reset();
    }

private:
    struct State {
        std::shared_ptr<T> current;
        std::vector<std::shared_ptr<T>> retired;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace engine
