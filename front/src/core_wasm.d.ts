// The ES module that Emscripten makes from core/wasm/binding.cpp (copied into
// src/generated/ by scripts/build). Only what the facade uses is declared.
declare module '@solvane/core-wasm' {
  export interface SolvaneCoreModule {
    /** Runs one operation: JSON array of arguments in, `{ok, resultat|erreur}` out. */
    call(name: string, argsJson: string): string;
  }

  export default function createSolvaneCore(overrides?: {
    wasmBinary?: Uint8Array;
  }): Promise<SolvaneCoreModule>;
}


// The core's WebAssembly as base64 text, inlined by the build.
declare module '@solvane/core-wasm-binary' {
  const base64: string;
  export default base64;
}

// The credential hash's small WebAssembly module as base64 text (empty when not built).
declare module '@solvane/credential-hash-wasm' {
  const base64: string;
  export default base64;
}
