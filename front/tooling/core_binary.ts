// Inlines the rules core's WebAssembly into the main script as base64 text,
// so the bundle stays one script and the page needs no fetch to start it.
/// <reference types="node" />
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import type { Plugin } from 'vite';

const MODULE_ID = '@solvane/core-wasm-binary';
// How the Emscripten module names its .wasm; left as is, the bundler would
// also copy the file out beside the script.
const WASM_URL = /new URL\("solvane_core\.wasm",\s*import\.meta\.url\)\.toString\(\)/g;
const RESOLVED_ID = '\0solvane-core-wasm-binary';
// The credential hash's own small module, built beside the core's.
const HASH_MODULE_ID = '@solvane/credential-hash-wasm';
const HASH_RESOLVED_ID = '\0solvane-credential-hash-wasm';

export function coreBinary(wasmPath: string): Plugin {
  return {
    name: 'solvane-core-binary',
    resolveId(id) {
      if (id === MODULE_ID) return RESOLVED_ID;
      return id === HASH_MODULE_ID ? HASH_RESOLVED_ID : undefined;
    },
    transform(code, id) {
      if (!id.endsWith('solvane_core.mjs')) return undefined;
      return { code: code.replace(WASM_URL, '"solvane_core.wasm"'), map: null };
    },
    load(id) {
      if (id === HASH_RESOLVED_ID) {
        // Without it the page hashes on its main thread, as before.
        const hashPath = join(dirname(wasmPath), 'credential_hash.wasm');
        if (!existsSync(hashPath)) return 'export default "";';
        this.addWatchFile(hashPath);
        return `export default ${JSON.stringify(readFileSync(hashPath).toString('base64'))};`;
      }
      if (id !== RESOLVED_ID) return undefined;
      this.addWatchFile(wasmPath);
      return `export default ${JSON.stringify(readFileSync(wasmPath).toString('base64'))};`;
    },
  };
}
