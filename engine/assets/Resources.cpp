/*
 * Turns a resource path into a finished asset object, or into null plus one error line. loadAs
 * runs the chain: register the reader, map the path to a file with fileFor, read the text, parse
 * it, compare the "type" member, then hand the object to the class's reader. A step runs only if
 * the one before it succeeded, and no asset is cached here, so a second load reads the file again.
 * The root folder, the reader table and the read counter share one state, with no locking.
 */
#include "engine/assets/Resources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/assets/JsonFields.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct ResourceState {
    fs::path root;  // empty: the default
    std::map<std::string, Resources::ReadFn, std::less<>> types;
    uint64_t filesRead = 0;
};

// Being local to the function, the state is built at the first call, so a type can be registered
// from another file's static initialiser whatever the initialisation order.
ResourceState& state() {
    static ResourceState s;
    return s;
}

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// "asset 'BL_Assets/BL_Wheels' (/…/BL_Assets/BL_Wheels.json)", the start of every error line.
std::string named(std::string_view resourcePath, const fs::path& file) {
    return "asset " + inQuotes(resourcePath) + " (" + file.string() + ")";
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult readText(const fs::path& file, std::string& text, std::string& why) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    // Tested before ec, because the library may set ec for an absent file as well; the other way
    // round, a missing file could come back as Failed.
    if (st.type() == fs::file_type::not_found) return ReadResult::Missing;
    if (ec) {
        why = ec.message();
        return ReadResult::Failed;
    }
    if (!fs::is_regular_file(st)) {
        why = "not a regular file";
        return ReadResult::Failed;
    }
    // Cleared so that a stale value from an earlier call can't be given as the reason; streams
    // need not set errno, hence the fallback text.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = errno != 0 ? std::strerror(errno) : "cannot be opened";
        return ReadResult::Failed;
    }
    // Counted once the file is open, so one that later proves malformed or of the wrong type still
    // counts, while a missing one does not.
    ++state().filesRead;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "read error";
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
}

}  // namespace

void Resources::setRoot(std::filesystem::path root) { state().root = std::move(root); }

// A root given to setRoot wins over the environment variable, which is looked up afresh on each
// call that gets past the first line.
std::filesystem::path Resources::root() {
    if (!state().root.empty()) return state().root;
    if (const char* env = std::getenv("BRISKLANE_ASSETS"); env && *env) return env;
    return BRISKLANE_ASSET_DIR;
}

std::optional<std::filesystem::path> Resources::fileFor(std::string_view resourcePath) {
    if (resourcePath.empty() || resourcePath.find('\\') != std::string_view::npos ||
        resourcePath.find('\0') != std::string_view::npos)
        return std::nullopt;
    // Every '/'-separated segment must be a plain name; this also refuses a leading '/'.
    size_t begin = 0;
    // For "BL_Assets/BL_Wheels" the first '/' is at 9, giving "BL_Assets"; begin becomes 10 and
    // the rest is the last segment. A trailing '/' leaves begin at the end of the string, so the
    // segment is empty and the path is refused.
    while (true) {
        const size_t end = resourcePath.find('/', begin);
        const std::string_view segment = resourcePath.substr(begin, end == std::string_view::npos ? end : end - begin);
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    fs::path file = root() / fs::path(std::string(resourcePath));
    // Appended, not swapped in with replace_extension, so a dot in the name survives: "a.b" names
    // a.b.json, not a.json.
    file += ".json";
    return file;
}

bool Resources::registerType(std::string_view typeName, ReadFn read) {
    auto& types = state().types;
    auto it = types.find(typeName);
    if (it == types.end()) {
        types.emplace(std::string(typeName), read);
        return true;
    }
    // The first reader keeps the name. Comparing function pointers lets loadAs register on every
    // load without an error.
    if (it->second == read) return true;
    log::error("asset type " + inQuotes(typeName) +
               " is already registered by another class; second registration refused");
    return false;
}

uint64_t Resources::filesRead() { return state().filesRead; }

std::shared_ptr<void> Resources::loadAs(std::string_view resourcePath, std::string_view typeName, ReadFn read) {
    if (!registerType(typeName, read)) return nullptr;

    const std::optional<fs::path> file = fileFor(resourcePath);
    if (!file) {
        log::error("refused resource path " + inQuotes(resourcePath) +
                   ": it must be relative, made of plain names (no empty, '.' or '..' segments, no backslashes)");
        return nullptr;
    }

    std::string text;
    std::string why;
    switch (readText(*file, text, why)) {
        case ReadResult::Missing:
            // Settings assets are required content, so a missing one is worth a line.
            log::error(named(resourcePath, *file) + ": not found");
            return nullptr;
        case ReadResult::Failed:
            log::error(named(resourcePath, *file) + ": cannot be read: " + why);
            return nullptr;
        case ReadResult::Ok:
            break;
    }

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        log::error(named(resourcePath, *file) + ": malformed JSON: " + e.what());
        return nullptr;
    }
    if (!doc.is_object()) {
        log::error(named(resourcePath, *file) + ": expected a JSON object, found " + json_fields::describe(doc));
        return nullptr;
    }

    const auto type = doc.find("type");
    if (type == doc.end() || !type->is_string()) {
        log::error(named(resourcePath, *file) + ": expected type " + inQuotes(typeName) +
                   (type == doc.end() ? ", found no \"type\" field" : ", found " + json_fields::describe(*type)));
        return nullptr;
    }
    // get_ref throws on a non-string, and no try surrounds it, so the is_string check above has to
    // come first.
    if (type->get_ref<const std::string&>() != typeName) {
        log::error(named(resourcePath, *file) + ": expected type " + inQuotes(typeName) + ", found " +
                   inQuotes(type->get_ref<const std::string&>()));
        return nullptr;
    }

    AssetReader reader(doc);
    std::shared_ptr<void> asset = read(reader);
    // Checked before the null test, so a reader that fails and returns null still gives one error
    // line. An asset built before the failure is dropped here.
    if (reader.failed()) {
        log::error(named(resourcePath, *file) + ": " + reader.error());
        return nullptr;
    }
    if (!asset) {
        log::error(named(resourcePath, *file) + ": the " + std::string(typeName) + " loader produced nothing");
        return nullptr;
    }
    // Unknown members are ignored, but said once: a misspelt field name would otherwise
    // silently leave its default.
    if (const std::vector<std::string> unknown = reader.unknownFields(); !unknown.empty()) {
        std::string list;
        for (const std::string& name : unknown) list += (list.empty() ? "" : ", ") + name;
        log::warning(named(resourcePath, *file) + ": unknown fields ignored: " + list);
    }
    return asset;
}

}  // namespace engine
