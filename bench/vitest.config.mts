// Configuration of `vitest bench`, run from e2e/ (where vitest is installed)
// with this folder as its root: `npx vitest bench --run --root ../bench`.
// Only this folder's benchmark files count; nothing below it is walked, so a
// build tree or a wine prefix's link to the whole file system is never searched.
// A plain object: the file is loaded from here, where no package resolves.
export default {
  test: {
    benchmark: { include: ['*.bench.ts'] },
    // One Chromium at a time: the machines have two cores.
    fileParallelism: false,
  },
};
