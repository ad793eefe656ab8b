/// <reference types="node" />
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';
import { coreBinary } from './tooling/core_binary';
import { solvaneAssets } from './tooling/solvane_assets';

// The rules core, compiled by scripts/build to an ES module and its WebAssembly.
const coreModule = fileURLToPath(new URL('./src/generated/solvane_core.mjs', import.meta.url));
const coreWasm = fileURLToPath(new URL('./src/generated/solvane_core.wasm', import.meta.url));

const assetsFolder = fileURLToPath(new URL('../assets', import.meta.url));

// Build settings of the update service (scripts/build sets the test ones).
const updateHost = process.env.SOLVANE_UPDATE_HOST || 'veldor.com';
const updateTestKey = process.env.SOLVANE_UPDATE_TEST_KEY ?? '';

export default defineConfig({
  define: {
    __SOLVANE_UPDATE_HOST__: JSON.stringify(updateHost),
    __SOLVANE_UPDATE_TEST_KEY__: JSON.stringify(updateTestKey),
  },
  plugins: [coreBinary(coreWasm), solvaneAssets(assetsFolder)],
  // Relative URLs: the bundle is served from solvane://app/ and from the team server.
  base: './',
  resolve: {
    alias: {
      '@solvane/core-wasm': coreModule,
    },
  },
  oxc: {
    jsx: { runtime: 'automatic', importSource: 'preact' },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // One script and one style sheet; the core's WebAssembly is inlined in the script.
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    chunkSizeWarningLimit: 2048,
  },
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
    environment: 'node',
  },
});
