// The team server's status as the host reports it, read defensively: a key
// that is missing or of the wrong type keeps the value it replaces.

export interface TeamSession {
  token: string;
  compte_id: string;
  identifiant: string;
  nom_complet: string;
  role: string;
  device_label: string;
  cree_le_ms: number;
  derniere_activite_ms: number;
  expire_le_ms: number;
  revoquee: boolean;
}

export interface ServerStatus {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: TeamSession[];
  revision: number;
  /** Why the server cannot write its state file, while it cannot. */
  erreur_ecriture?: string;
  /** Where an unreadable state file was moved, and the parts of it that could not be read back. */
  fichier_etat_ecarte?: string;
  sections_etat_ecartees?: string[];
}

export const DEFAULT_PORT = 47820;

export function initial_status(): ServerStatus {
  return { actif: false, ip: '127.0.0.1', port: DEFAULT_PORT, url_base: '', sessions: [], revision: 0 };
}

type Loose = { [key: string]: unknown };

export function is_object(value: unknown): value is Loose {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function text(value: unknown, fallback = ''): string {
  return typeof value === 'string' ? value : fallback;
}

function number(value: unknown, fallback = 0): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

export function read_sessions(value: unknown): TeamSession[] | undefined {
  if (!Array.isArray(value)) return undefined;
  return value.filter(is_object).map((s) => ({
    token: text(s.token),
    compte_id: text(s.compte_id),
    identifiant: text(s.identifiant),
    nom_complet: text(s.nom_complet),
    role: text(s.role),
    device_label: text(s.device_label),
    cree_le_ms: number(s.cree_le_ms),
    derniere_activite_ms: number(s.derniere_activite_ms),
    expire_le_ms: number(s.expire_le_ms),
    revoquee: s.revoquee === true,
  }));
}

/** The status of the host's answer text, over `previous` for what it lacks. */
export function read_status(answer: string | null, previous: ServerStatus = initial_status()): ServerStatus {
  const parsed: unknown = JSON.parse(answer ?? 'null');
  if (!is_object(parsed)) throw new Error('État du serveur illisible.');
  return {
    actif: typeof parsed.actif === 'boolean' ? parsed.actif : previous.actif,
    ip: text(parsed.ip, previous.ip),
    port: number(parsed.port, previous.port),
    url_base: text(parsed.url_base, previous.url_base),
    sessions: read_sessions(parsed.sessions) ?? previous.sessions,
    revision: number(parsed.revision, previous.revision),
    ...(typeof parsed.erreur_ecriture === 'string' && { erreur_ecriture: parsed.erreur_ecriture }),
    ...(typeof parsed.fichier_etat_ecarte === 'string' && { fichier_etat_ecarte: parsed.fichier_etat_ecarte }),
    ...(Array.isArray(parsed.sections_etat_ecartees) && {
      sections_etat_ecartees: parsed.sections_etat_ecartees.filter((x): x is string => typeof x === 'string'),
    }),
  };
}
