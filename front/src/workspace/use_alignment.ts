// Alignment mode of the module screen: on or off, the targeted cell or
// header, the scope of the next choice, and what the toolbar shows of them.
import { useMemo, useState } from 'preact/hooks';
import type { ModuleDef, RecordValues } from '../core';
import {
  type AlignmentPreferences, type AlignmentScope, type AlignmentTarget, type CellLayout, HEADER_ROW_ID, resolve_table_layout,
} from '../documents/model';
import { TARGET_HEADER, TARGET_ROW } from './alignment_editor';

// The mode outlives a change of module or training mode, for the launch.
let modeKept = false;

export function useAlignment(module: ModuleDef, listed: readonly RecordValues[], prefs: AlignmentPreferences) {
  const [mode, setModeState] = useState(modeKept);
  const [target, setTarget] = useState<AlignmentTarget | null>(null);
  const [scope, setScope] = useState<AlignmentScope>('Cellule');
  const fields = useMemo(
    () => module.colonnes.slice(0, 6).map((cle) => ({ cle, type: module.champs.find((f) => f.cle === cle)?.type ?? 'texte' })),
    [module],
  );

  const turn = (on: boolean) => {
    modeKept = on;
    setModeState(on);
  };
  /** Turning the mode on with nothing targeted targets the first listed record's first cell. */
  const toggle = () => {
    const first = listed[0];
    const column = module.colonnes[0];
    if (!mode && target === null && first !== undefined && column !== undefined) {
      setTarget({ idLigne: String(first.id), cle: column });
      setScope('Cellule');
    }
    turn(!mode);
  };
  const onTarget = (t: AlignmentTarget, s: AlignmentScope, turnOn: boolean) => {
    setTarget(t);
    setScope(s);
    if (turnOn && !mode) turn(true);
  };

  // A target whose record is no longer listed counts as none.
  const label = (): string | null => {
    if (target === null) return null;
    const column = module.champs.find((f) => f.cle === target.cle)?.libelle ?? target.cle;
    if (target.idLigne === HEADER_ROW_ID) return TARGET_HEADER(column);
    const index = listed.findIndex((r) => r.id === target.idLigne);
    return index < 0 ? null : TARGET_ROW(index + 1, column);
  };
  const targetText = label();
  const shownTarget = targetText === null ? null : target;

  const current = (): Partial<CellLayout> => {
    if (shownTarget === null) return { pad: prefs.densiteGlobale };
    const field = fields.find((f) => f.cle === shownTarget.cle) ?? { cle: shownTarget.cle, type: 'texte' };
    const header = shownTarget.idLigne === HEADER_ROW_ID;
    const resolved = resolve_table_layout(prefs, [field], header ? [] : [shownTarget.idLigne]);
    return (header ? resolved.entetes[0] : resolved.cellules[0]?.[0]) ?? {};
  };

  return { mode, toggle, target: shownTarget, targetText, scope, setScope, onTarget, fields, current: current() };
}
