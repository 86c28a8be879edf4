#pragma once

namespace moteur {

// Registers, once per process, the font faces compiled into the engine (the
// text-object families: Inter, Nunito, Source Serif 4, Caveat, JetBrains Mono).
// Safe to call from any code that makes fonts; needs a QGuiApplication.
void enregistrerPolices();

}  // namespace moteur
