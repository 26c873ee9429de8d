#pragma once
// A component that writes every lifecycle call it gets into a shared journal, as
// "<tag>.<hook>", so tests can assert the exact order of calls.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testsupport {

using Journal = std::shared_ptr<std::vector<std::string>>;

inline Journal makeJournal() { return std::make_shared<std::vector<std::string>>(); }

class Recorder : public engine::ComponentT<Recorder> {
public:
    Recorder(Journal journal, std::string tag) : journal_(std::move(journal)), tag_(std::move(tag)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        if (logFrames) note("update");
    }
    void lateUpdate() override {
        if (logFrames) note("late");
    }
    void fixedUpdate() override {
        ++fixedUpdates;
        if (logFrames) note("fixed");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    int updates = 0;
    int fixedUpdates = 0;
    bool logFrames = false;

private:
    void note(const char* what) { journal_->push_back(tag_ + "." + what); }
    Journal journal_;
    std::string tag_;
};

}  // namespace testsupport
