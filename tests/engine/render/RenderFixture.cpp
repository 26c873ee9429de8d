/*
 * Opens the picture tests' hidden window and renderer on the first get(), then hands that same
 * pair to every later caller with its GL context made current. The pair, the failure text and the
 * flag that an attempt was made live in function-local statics. One attempt is all there is: after
 * a failure, or after close(), get() returns null without trying again.
 */
#include "RenderFixture.h"

namespace rendertest {
namespace {

std::unique_ptr<GlContext>& instance() {
    static std::unique_ptr<GlContext> ctx;
    return ctx;
}
std::string& reason() {
    static std::string r;
    return r;
}
bool& tried() {
    static bool t = false;
    return t;
}

// Closes the shared window after the last test, while GL and SDL are still whole.
class GlEnvironment : public ::testing::Environment {
public:
    void TearDown() override { GlContext::close(); }
};
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace

GlContext* GlContext::get() {
    if (!tried()) {
        tried() = true;
        engine::platform::WindowOptions o;
        o.title = "Brisklane picture tests";
        o.size = {kWidth, kHeight};
        o.hidden = true;
        o.uncapped = true;
        auto ctx = std::make_unique<GlContext>();
        ctx->window_ = engine::platform::Window::open(o, &reason());
        if (ctx->window_) {
            const engine::platform::WindowSize d = ctx->window_->drawableSize();
            if (d.width < kWidth || d.height < kHeight) {
                reason() = "the test window's drawable is only " + std::to_string(d.width) + "x" +
                           std::to_string(d.height);
            } else {
                ctx->renderer_ = engine::Renderer::create(&reason());
                // Stored only once both parts exist; otherwise the half-built context dies with
                // this block.
                if (ctx->renderer_) instance() = std::move(ctx);
            }
        }
    }
    GlContext* ctx = instance().get();
    if (ctx) ctx->window_->makeCurrent();
    return ctx;
}

const std::string& GlContext::whyNot() { return reason(); }

void GlContext::close() {
    if (instance()) {
        instance()->window_->makeCurrent();
        // The renderer goes before the window, since GL objects can only be deleted while their
        // context exists and is current.
        instance()->renderer_.reset();
        instance()->window_.reset();
    }
    instance().reset();
}

}  // namespace rendertest
