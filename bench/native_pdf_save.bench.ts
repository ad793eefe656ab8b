// Saving a list PDF in the desktop window — render, hand the bytes to the
// host, write the file — against its anchor, the render alone, both in the
// same window and run, timed inside the page:
//   cd e2e && npx vitest bench --run --root .. bench/native_pdf_save
// Needs the built program (scripts/build), Xvfb and WebKitWebDriver.
// SOLVANE_BENCH_ROWS changes the row count.
import { statSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { harnessScript } from '../e2e/support/harness';
import { NativeHarness, type NativeSession } from '../e2e/support/native';
import { Figures } from './figures';

const ENTRY = fileURLToPath(new URL('../e2e/support/pdf_save_entry.ts', import.meta.url));
const ROWS = Number(process.env.SOLVANE_BENCH_ROWS ?? 1_000);

const harness = new NativeHarness();
let session: NativeSession;
let saves = 0;
let savedBytes = 0;
const figures = new Figures();

async function renderOnce(noted = true): Promise<void> {
  const ms = await session.executeAsync<number>(
    `const done = arguments[arguments.length - 1];
     window.banc.render_only().then(done, (e) => done(-1));`,
  );
  if (ms < 0) throw new Error('rendu impossible');
  if (noted) figures.note('rendu seul', ms);
}

async function saveOnce(): Promise<void> {
  saves += 1;
  const [ms, path] = await session.executeAsync<[number, string]>(
    `const done = arguments[arguments.length - 1];
     window.banc.render_and_save(arguments[0]).then(done, (e) => done([-1, String(e)]));`,
    `liste-banc-${saves}`,
  );
  if (ms < 0) throw new Error(`enregistrement impossible : ${path}`);
  savedBytes = statSync(path).size;
  figures.note('rendu + enregistrement', ms);
}

async function handOverOnce(): Promise<void> {
  const ms = await session.executeAsync<number>(
    `const done = arguments[arguments.length - 1];
     window.banc.save_only(arguments[0]).then(done, (e) => done(-1));`,
    `liste-remise-${saves}`,
  );
  if (ms < 0) throw new Error('remise à l’hôte impossible');
  figures.note('remise et écriture seules', ms);
}

beforeAll(async () => {
  const source = await harnessScript(ENTRY);
  await harness.start();
  session = await harness.launch();
  const loaded = await session.executeAsync<string>(
    `const [source, rows] = arguments; const done = arguments[arguments.length - 1];
     import(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })))
       .then(async (m) => { window.banc = m; await m.prepare('module2', rows); done('ok'); })
       .catch((e) => done('erreur : ' + e));`,
    source,
    ROWS,
  );
  if (loaded !== 'ok') throw new Error(loaded);
  // The writer and its fonts load on the first PDF; the measure is of the renders after it.
  await renderOnce(false);
}, 180_000);

afterAll(async () => {
  console.log(`PDF de ${ROWS} lignes enregistré par l'hôte : ${(savedBytes / 1024).toFixed(0)} Kio`);
  console.log(
    `Fenêtre de bureau : rendu + enregistrement ${figures.median('rendu + enregistrement').toFixed(0)} ms, ` +
      `ancre (rendu seul) ${figures.median('rendu seul').toFixed(0)} ms, rapport ${figures.ratio('rendu + enregistrement', 'rendu seul')}`,
  );
  console.log(`Dont remise à l'hôte et écriture, mesurées seules : ${figures.median('remise et écriture seules').toFixed(0)} ms`);
  await session?.close();
  await harness.stop();
});

describe(`Enregistrement d'un PDF de ${ROWS} lignes dans la fenêtre de bureau`, () => {
  // Turn by turn, so that a change of load on the machine weighs on both alike.
  bench(
    'rendu seul, remise seule, puis rendu + enregistrement',
    async () => {
      await renderOnce();
      await handOverOnce();
      await saveOnce();
    },
    { iterations: 7, warmupIterations: 0, time: 0 },
  );
});
