#pragma once
// Messages sent by method name to a scene object's components (and broadcast to its
// descendants). A component registers a handler under a name; the argument is optional.
#include <any>
#include <functional>
#include <string>

namespace engine {

using MessageArg = std::any;
using MessageHandler = std::function<void(const MessageArg&)>;

struct NamedHandler {
    std::string name;
    MessageHandler handler;
};

}  // namespace engine
