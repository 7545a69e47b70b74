#pragma once
// The harness the rendering benchmarks share: a window with one application mounted in it, fed
// whole messages, and a place to park mounted scenes until the end of the run.

#include <memory>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointF>
#include <QtCore/QSize>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "core/actions.h"
#include "core/message.h"
#include "ui/host/control_host.h"
#include "ui/app/zarn_app_main.h"
#include "ui/app/zarn_app_services.h"
#include "ui/layout/render_box.h"

#include "bench_common.h"

namespace zarn::bench {

struct ZarnScene {
    explicit ZarnScene(QSize windowSize = kWindowSize)
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(windowSize);
        services = std::make_unique<ZarnAppServices>(ZarnAppOptions{});
        main = new ZarnAppMain(services.get(), window->contentItem());
        main->setSize(QSizeF(windowSize));
        window->show();
        QCoreApplication::processEvents();
    }
    ~ZarnScene()
    {
        delete main;
        window.reset();
    }
    void send(const std::string& text)
    {
        if (auto action = actionForText(text, nullptr))
            services->store().dispatch(std::move(*action));
    }
    // Lays out what the messages changed and draws the window.
    QImage frame()
    {
        main->layoutNow();
        return window->grabWindow();
    }
    QPointF centreOf(const std::string& id) const
    {
        QQuickItem* box = services->host(id)->box();
        return box->mapToScene(QPointF(box->width() / 2, box->height() / 2));
    }

    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<ZarnAppServices> services;
    ZarnAppMain* main = nullptr;
};

// Scenes whose teardown is left to the end of the run: taking a page of 10,000 controls down is
// not what is measured, and it keeps the mounted scenes of one benchmark from slowing the next.
inline std::vector<std::unique_ptr<ZarnScene>>& parkedScenes()
{
    static std::vector<std::unique_ptr<ZarnScene>> scenes;
    return scenes;
}

inline void park(std::unique_ptr<ZarnScene> scene)
{
    scene->window->hide();
    parkedScenes().push_back(std::move(scene));
}

// Times each iteration from the registration `text` sent to a fresh scene to its drawn frame;
// making the scene and parking it are left out.
inline void mountToFrame(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<ZarnScene>();
        state.ResumeTiming();
        scene->send(text);
        QImage image = scene->frame();
        benchmark::DoNotOptimize(image);
        state.PauseTiming();
        park(std::move(scene));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace zarn::bench
