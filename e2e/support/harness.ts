// Builds front-end modules into a small test page, so a test or a benchmark
// can call them inside a real browser. The page exists only here: the
// application bundle exposes nothing.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build, type Rolldown } from 'vite';
import { coreBinary } from '../../front/tooling/core_binary';
import { serveStatic, type StaticServer } from './server';

const FRONT = fileURLToPath(new URL('../../front/', import.meta.url));
const CORE_MODULE = join(FRONT, 'src/generated/solvane_core.mjs');
const CORE_WASM = join(FRONT, 'src/generated/solvane_core.wasm');

/** The page, once loaded, holds the entry's exports in `globalThis.harness`. */
const PAGE = `<!doctype html>
<html lang="fr"><head><meta charset="utf-8"><title>Banc d'essai</title></head>
<body><script type="module">
import * as api from './harness.js';
globalThis.harness = api;
document.documentElement.dataset.pret = 'oui';
</script></body></html>
`;

export interface HarnessServer extends StaticServer {
  /** Address of the test page. */
  readonly page: string;
}

/** Bundles `entry` with the rules core, as a library module; `output` says where it goes. */
function bundle(entry: string, output: object) {
  return build({
    configFile: false,
    root: FRONT,
    logLevel: 'warn',
    plugins: [coreBinary(CORE_WASM)],
    resolve: { alias: { '@solvane/core-wasm': CORE_MODULE } },
    build: { lib: { entry, formats: ['es'], fileName: () => 'harness.js' }, ...output },
  });
}

/** Bundles `entry` (with the rules core when it needs it) and serves it on loopback. */
export async function serveHarness(entry: string): Promise<HarnessServer> {
  const folder = mkdtempSync(join(tmpdir(), 'solvane-harness-'));
  await bundle(entry, { outDir: folder, emptyOutDir: false });
  writeFileSync(join(folder, 'index.html'), PAGE);
  const server = await serveStatic(folder);
  return {
    url: server.url,
    page: new URL('index.html', server.url).href,
    close: async () => {
      await server.close();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

/** Bundles `entry` with the rules core into one module script, for a page that can only load it from a blob. */
export async function harnessScript(entry: string): Promise<string> {
  const output = (await bundle(entry, { write: false, rolldownOptions: { output: { codeSplitting: false } } })) as Rolldown.RolldownOutput[];
  const chunk = output.flatMap((o) => o.output).find((o): o is Rolldown.OutputChunk => o.type === 'chunk');
  if (chunk === undefined) throw new Error(`aucun script pour ${entry}`);
  return chunk.code;
}
