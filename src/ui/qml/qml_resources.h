#pragma once

namespace zarn {

// Registers the QML style files compiled into the static UI library; call once before the first
// QML component is created.
void initQmlResources();

} // namespace zarn
