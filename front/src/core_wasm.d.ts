// The ES module that Emscripten makes from core/wasm/binding.cpp (copied into
// src/generated/ by scripts/build). Only what the facade uses is declared.
declare module '@solvane/core-wasm' {
  export interface SolvaneCoreModule {
    /** Runs one operation: JSON array of arguments in, `{ok, resultat|erreur}` out. */
    call(name: string, argsJson: string): string;
  }

  export default function createSolvaneCore(
    overrides?: Record<string, unknown>,
  ): Promise<SolvaneCoreModule>;
}
