// The orientation remembered per document type, kept in the device's
// preferences; the rules of reading and choosing are the core's.
import { devicePrefs } from '../shell/prefs';
import { choose_orientation, read_orientation_memory, type DocumentType, type Orientation, type OrientationMemory } from './model';

export const ORIENTATION_PREF = 'veldor-doc-orientation-v1';

export function remembered_orientations(): OrientationMemory {
  return read_orientation_memory(devicePrefs.getItem(ORIENTATION_PREF));
}

/** Stores `orientation` for `type` (and as the last one chosen); answers the whole memory. */
export function remember_orientation(type: DocumentType, orientation: Orientation): OrientationMemory {
  const memory = choose_orientation(devicePrefs.getItem(ORIENTATION_PREF), type, orientation);
  devicePrefs.setItem(ORIENTATION_PREF, JSON.stringify(memory));
  return memory;
}

/** Back to the recommended orientations. */
export function forget_orientations(): OrientationMemory {
  devicePrefs.removeItem(ORIENTATION_PREF);
  return read_orientation_memory(null);
}
