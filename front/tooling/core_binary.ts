// Inlines the rules core's WebAssembly into the main script as base64 text,
// so the bundle stays one script and the page needs no fetch to start it.
/// <reference types="node" />
import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';

const MODULE_ID = '@solvane/core-wasm-binary';
// How the Emscripten module names its .wasm; left as is, the bundler would
// also copy the file out beside the script.
const WASM_URL = /new URL\("solvane_core\.wasm",\s*import\.meta\.url\)\.toString\(\)/g;
const RESOLVED_ID = '\0solvane-core-wasm-binary';

export function coreBinary(wasmPath: string): Plugin {
  return {
    name: 'solvane-core-binary',
    resolveId(id) {
      return id === MODULE_ID ? RESOLVED_ID : undefined;
    },
    transform(code, id) {
      if (!id.endsWith('solvane_core.mjs')) return undefined;
      return { code: code.replace(WASM_URL, '"solvane_core.wasm"'), map: null };
    },
    load(id) {
      if (id !== RESOLVED_ID) return undefined;
      this.addWatchFile(wasmPath);
      return `export default ${JSON.stringify(readFileSync(wasmPath).toString('base64'))};`;
    },
  };
}
