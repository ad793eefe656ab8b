// Store failures as named errors carrying a French sentence the screens may show.

export type StoreErrorCode =
  | 'indisponible'
  | 'version'
  | 'bloquee'
  | 'quota'
  | 'table_inconnue'
  | 'proprietaire_existant'
  | 'ecriture'
  | 'lecture'
  | 'compte_illisible';

const MESSAGES: Readonly<Record<StoreErrorCode, string>> = {
  indisponible: "La base de données locale de l'appareil ne peut pas être ouverte.",
  version:
    "La base de données locale a été créée par une version plus récente de l'application.",
  bloquee:
    "La base de données locale est retenue par une autre fenêtre de l'application : fermez-la puis réessayez.",
  quota: "L'espace de stockage de l'appareil est plein : libérez de la place puis réessayez.",
  table_inconnue: "Ce registre n'existe pas dans la base de données locale.",
  proprietaire_existant: 'Un compte Propriétaire existe déjà sur cet appareil.',
  ecriture: "L'enregistrement dans la base de données locale a échoué ; rien n'a été modifié.",
  lecture: 'La lecture de la base de données locale a échoué.',
  compte_illisible:
    "Un compte enregistré sur cet appareil est illisible : restaurez une sauvegarde ou contactez l'assistance.",
};

export class StoreError extends Error {
  override name = 'StoreError';
  constructor(
    readonly code: StoreErrorCode,
    options?: { cause?: unknown },
  ) {
    super(MESSAGES[code], options);
  }
}

/** The named error for a failure of the store; `fallback` names what was being done. */
export function store_error(cause: unknown, fallback: StoreErrorCode): StoreError {
  if (cause instanceof StoreError) return cause;
  const name = cause instanceof Error || isDomException(cause) ? cause.name : '';
  if (name === 'QuotaExceededError') return new StoreError('quota', { cause });
  if (name === 'VersionError') return new StoreError('version', { cause });
  return new StoreError(fallback, { cause });
}

// DOMException is not an Error subclass in every engine.
function isDomException(value: unknown): value is DOMException {
  return typeof DOMException !== 'undefined' && value instanceof DOMException;
}
