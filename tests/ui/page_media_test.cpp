// The page media observer: the first size report at once, later ones debounced with the window
// data, brightness at once.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "core/actions.h"
#include "ui/page/page_media.h"
#include "page_fixture.h"

namespace zarn {
namespace {

using nlohmann::ordered_json;
using testing::PageFixture;
using testing::wire;

ordered_json oneView()
{
    return {{"page", wire("page", "", "page", {"v1"})},
            {"v1", wire("v1", "page", "view", {})}};
}

TEST(PageMediaObserver, FirstSizeAtOnceLaterSizesDebounced)
{
    PageFixture ui({400, 300});
    ui.settle();
    // The first report needs no waiting: it is in the state before the first route goes out.
    ui.startRouting();
    EXPECT_TRUE(ui.services->store().state().isRegistered);
    EXPECT_EQ(ui.services->store().state().size, (Size{400, 300}));
    ui.registerSession(oneView());
    ui.session.events.clear();

    // Several resize steps in a row end in one report, with the last size and window data.
    for (int width : {420, 440, 460, 480}) {
        ui.main->setSize(QSizeF(width, 300));
        ui.settle();
        EXPECT_EQ(ui.services->store().state().size.width, 400);
    }
    EXPECT_TRUE(ui.waitUntil([&] { return ui.services->store().state().size.width == 480; }));
    QTest::qWait(PageMedia::kSizeDebounceMs + 50);
    EXPECT_EQ(ui.session.count("page", "resized"), 1);
    for (const auto& event : ui.session.events)
        if (event.name == "resized")
            EXPECT_EQ(event.data, R"({"width":480.0,"height":300.0})");
    const Control* page = ui.services->store().state().controls.get("page");
    ASSERT_NE(page, nullptr);
    // The window data went along with the debounced report.
    EXPECT_NE(page->findAttr("windowwidth"), nullptr);
}

TEST(PageMediaObserver, BrightnessIsReportedAtOnce)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(oneView());
    PageMedia* media = ui.page()->pageMedia();
    ASSERT_NE(media, nullptr);
    const Brightness platform = media->platformMedia().brightness;
    // The state says otherwise: the next look reports the platform's brightness without delay.
    const Brightness other = platform == Brightness::light ? Brightness::dark : Brightness::light;
    ui.services->store().dispatch(PageBrightnessChangeAction{other, nullptr});
    media->check();
    EXPECT_EQ(ui.services->store().state().displayBrightness, platform);
}

TEST(PageMediaObserver, ANewTopViewGetsANewObserver)
{
    PageFixture ui;
    ui.startRouting();
    ui.registerSession(oneView());
    PageMedia* first = ui.page()->pageMedia();
    ASSERT_NE(first, nullptr);
    ui.send(R"({"action":"addPageControls","payload":{"controls":[
        {"i":"v2","p":"page","t":"view","c":[]}],"trimIDs":[]}})");
    QPointer<PageMedia> second = ui.page()->pageMedia();
    ASSERT_NE(second, nullptr);
    // It sits in the new top view.
    bool inTop = false;
    for (QQuickItem* it = second; it; it = it->parentItem())
        inTop = inTop || it == ui.box("v2");
    EXPECT_TRUE(inTop);
}

} // namespace
} // namespace zarn
