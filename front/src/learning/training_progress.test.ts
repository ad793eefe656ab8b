import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { catalogue } from '../core';
import { fresh_store, restore_seams } from '../store/testing';
import { certificate_texts, diploma_texts, quiz_pass_mark, type TrainingResult } from './learning_core';
import { badge_of, diploma_earned, passed_count, submit_attempt, type Attempt } from './training_progress';
import { mark_of, read_training_results, write_training_result } from './training_results';
import { DIPLOMA_LINE, PROGRESS } from './training_texts';

// Positions of the right options: q1 0, q2 1, q3 1, q4 0, q5 1.
const RIGHT = [0, 1, 1, 0, 1];
const with_right = (count: number) => RIGHT.map((r, i) => (i < count ? r : (r + 2) % 3));

beforeEach(async () => {
  await fresh_store();
});
afterEach(restore_seams);

async function attempt(learner: string, moduleId: string, right: number, today = '01/12/2026', nowMs = 1_765_432_101_234) {
  const stored = (await read_training_results(learner))[moduleId];
  const a: Attempt = { moduleId, answers: with_right(right), stored, learner, today, nowMs };
  return submit_attempt(a, write_training_result);
}

async function kept(learner: string, moduleId: string): Promise<TrainingResult | undefined> {
  return (await read_training_results(learner))[moduleId];
}

describe('evaluation', () => {
  it('marks three right answers 12/20, to be taken again', async () => {
    const outcome = await attempt('Awa Diallo', 'module1', 3);
    expect(outcome?.message).toBe(
      'Note obtenue : 12/20 (3/5). Le seuil requis est de 14/20 — relisez le sujet ou le guide et réessayez.',
    );
    expect(outcome?.closes).toBe(true);
    const result = await kept('Awa Diallo', 'module1');
    expect(mark_of(result)).toBe(12);
    expect(badge_of(mark_of(result))).toEqual({ label: 'À reprendre', passed: false });
    expect(result?.etat).toBe('en_cours');
    expect(result?.date_reussite).toBeUndefined();
  });

  it('passes with four right answers, which unlocks the answer key and the certificate', async () => {
    await attempt('Awa Diallo', 'module2', 3, '01/12/2026', 1_765_432_100_777);
    const outcome = await attempt('Awa Diallo', 'module2', 4, '02/12/2026', 1_765_432_199_999);
    expect(outcome?.message).toMatch(/^Évaluation réussie pour « .+ » : 16\/20 \(4\/5 bonnes réponses\)\. Certificat et corrigé officiels débloqués !$/);
    const result = await kept('Awa Diallo', 'module2');
    expect(badge_of(mark_of(result))).toEqual({ label: 'Réussi', passed: true });
    // The first, failed attempt fixed the reference.
    expect(result).toMatchObject({ etat: 'reussi', note: 16, reference: 'CERT-SLV-MODULE2-0777', date_reussite: '02/12/2026' });
  });

  it('keeps 20/20, the badge, the first dates and the reference after a later 8/20', async () => {
    await attempt('Awa Diallo', 'module3', 5, '03/12/2026', 1_765_432_104_321);
    const outcome = await attempt('Awa Diallo', 'module3', 2, '09/12/2026', 1_765_432_109_999);
    expect(outcome?.message).toMatch(/^Note obtenue : 8\/20 \(2\/5\)\./);
    const result = await kept('Awa Diallo', 'module3');
    expect(badge_of(mark_of(result)).label).toBe('Réussi');
    const certificate = certificate_texts('module3', 'Awa Diallo', result ?? null, '10/12/2026');
    expect(certificate).toMatchObject({
      reference: 'CERT-SLV-MODULE3-4321',
      dateReussite: '03/12/2026',
      dateDelivrance: '03/12/2026',
      nomFichier: 'Certificat-VELDOR-CERT-SLV-MODULE3-4321.pdf',
    });
    expect(certificate.corpsPdf).toContain('avec la note vérifiée de 20/20 (seuil requis : 14/20).');
  });

  it('refuses an attempt with an unanswered question and writes nothing', async () => {
    const outcome = await submit_attempt(
      { moduleId: 'module1', answers: [0, 1, null, 0, 1], stored: undefined, learner: 'Awa', today: '01/12/2026', nowMs: 1 },
      write_training_result,
    );
    expect(outcome).toEqual({ message: 'Répondez à l\'ensemble des 5 questions avant de valider votre évaluation.', closes: false });
    expect(await read_training_results('Awa')).toEqual({});
  });

  it('leaves the screen as it was when the result cannot be written', async () => {
    const refused = async () => Promise.reject(new Error('disque plein'));
    const a: Attempt = { moduleId: 'module1', answers: with_right(5), stored: undefined, learner: 'Awa', today: '', nowMs: 1 };
    expect(await submit_attempt(a, refused)).toBeNull();
  });

  it('keeps separate marks for two learners of the same device', async () => {
    await attempt('Awa Diallo', 'module1', 5);
    await attempt('Jean Malonga', 'module1', 1);
    expect(mark_of(await kept('Awa Diallo', 'module1'))).toBe(20);
    expect(mark_of(await kept('Jean Malonga', 'module1'))).toBe(4);
    expect(Object.keys(await read_training_results('Paul'))).toEqual([]);
  });
});

describe('progress and diploma', () => {
  it('earns the diploma only once all five modules are passed, with a new reference at each opening', async () => {
    const modules = catalogue();
    for (const m of modules.slice(0, 4)) await attempt('Awa', m.id, 4);
    await attempt('Awa', 'module5', 3);
    let results = await read_training_results('Awa');
    expect(passed_count(modules, results)).toBe(4);
    expect(diploma_earned(modules, results)).toBe(false);
    await attempt('Awa', 'module5', 5);
    results = await read_training_results('Awa');
    expect(diploma_earned(modules, results)).toBe(true);
    const first = diploma_texts('Awa', '11/12/2026', 1_765_432_100_101);
    const second = diploma_texts('Awa', '11/12/2026', 1_765_432_100_202);
    expect([first.reference, second.reference]).toEqual(['DIPL-SLV-0101', 'DIPL-SLV-0202']);
  });

  it.each([0, 1, 2, 3, 4, 5])('agrees with the marking of the core on a module passed or not with %i right answers', async (right) => {
    const outcome = await attempt('Awa', 'module2', right);
    const result = await kept('Awa', 'module2');
    const passed = result?.etat === 'reussi';
    expect(badge_of(mark_of(result))).toEqual({ label: passed ? 'Réussi' : 'À reprendre', passed });
    expect(passed_count(catalogue(), { module2: result! })).toBe(passed ? 1 : 0);
    expect(outcome?.message.startsWith('Évaluation réussie')).toBe(passed);
  });

  it('names the pass mark of the core in the progress and diploma lines', () => {
    expect(PROGRESS('Awa', 2, 5, quiz_pass_mark())).toBe('Apprenant : Awa · Progression : 2 module(s) réussi(s) sur 5 (seuil de réussite : 14/20).');
    expect(DIPLOMA_LINE(quiz_pass_mark())).toBe('Tous les 5 modules ont atteint le seuil de 14/20.');
  });

  it('shows a module without result as to begin', () => {
    expect(badge_of(null)).toEqual({ label: 'À commencer', passed: false });
    expect(mark_of({ note: 'seize' } as unknown as TrainingResult)).toBeNull();
  });
});
