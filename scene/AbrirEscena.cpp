/*
 * Asks the engine for the configured scene when the bound operation runs, passing the name on
 * unchecked.
 */
#include "scene/AbrirEscena.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

void AbrirEscena::OnCLik() { engine().requestScene(Escena); }

void AbrirEscena::describe(ClassInfo<AbrirEscena>& c) {
  c.field("Escena", &AbrirEscena::Escena);
  c.operation("OnCLik", &AbrirEscena::OnCLik);
}

}  // namespace halvaro
