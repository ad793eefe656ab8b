// The learner's results (table `formation`) and the training records made in
// each module, as the training screen reads and writes them.
import { read_transaction, write_transaction } from '../store/db';
import { count_module_records } from '../store/records';
import type { TrainingResult } from './learning_core';

const TABLE = 'formation';

/** The learner's kept result per module id; rows of other learners are left out. */
export async function read_training_results(learner: string): Promise<Record<string, TrainingResult>> {
  const rows = await read_transaction([TABLE], (tx) => tx.objectStore(TABLE).getAll() as Promise<TrainingResult[]>);
  const byModule: Record<string, TrainingResult> = {};
  for (const row of rows) {
    if (row.apprenant_id === learner && typeof row.module_id === 'string') byModule[row.module_id] = row;
  }
  return byModule;
}

export async function write_training_result(result: TrainingResult): Promise<void> {
  await write_transaction([TABLE], async (tx) => {
    await tx.objectStore(TABLE).put(result);
  });
}

/** Training records per module id, whoever made them. */
export function count_training_records(): Promise<Record<string, number>> {
  return count_module_records({ training: true });
}

/** A mark is kept only when it is a number. */
export function mark_of(result: TrainingResult | undefined): number | null {
  return result !== undefined && typeof result.note === 'number' && Number.isFinite(result.note) ? result.note : null;
}
