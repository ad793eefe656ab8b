// `vitest bench`, run from e2e/ (where vitest is installed) with this folder
// as its root: `npx vitest bench --run --root .. bench/backup`. Benchmarks
// are bench/'s own files and nothing else: build/ holds a wine prefix whose
// drive z: links to the whole file system, other checkouts' benchmarks included.
export default {
  test: {
    benchmark: { include: ['bench/*.bench.ts'] },
    // One Chromium at a time: the machines have two cores.
    fileParallelism: false,
  },
};
