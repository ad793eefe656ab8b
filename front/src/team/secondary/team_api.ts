// The requests a collaborator's device sends to the desktop's team server,
// always to the page's own origin, and the answers handed back to callers.
// A failed exchange never throws: it comes back as a value the caller reads.
import * as T from './texts';

export type Json = Record<string, unknown>;
export type FetchLike = (path: string, init?: RequestInit) => Promise<Response>;

export type InfoAnswer =
  | { kind: 'reseau' }
  | { kind: 'statut'; status: number }
  | { kind: 'reponse'; contentType: string; json: Json };

export interface Mutation {
  op_uuid: string;
  type: 'upsert' | 'delete';
  table: string;
  record?: Json;
  id?: string;
  base_version?: number;
  cree_le: string;
}

export interface MutationResult extends Json {
  ok?: boolean;
  revoque?: boolean;
  conflit?: boolean;
  horsLigne?: boolean;
  /** The desktop could not write the change down (503): not accepted, to be sent again. */
  indisponible?: boolean;
  /** The HTTP status of a refusal. */
  statut?: number;
  current?: Json;
  erreur?: string;
  record?: Json;
}

const JSON_TYPE = 'application/json';

function isJson(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The answer's JSON object, or null when it is not one. */
async function json_or_null(response: Response): Promise<Json | null> {
  try {
    const parsed: unknown = await response.json();
    return isJson(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

async function body(response: Response): Promise<Json> {
  return (await json_or_null(response)) ?? {};
}

/** The desktop's own error text, or `fallback` when it gave none. */
export function said(answer: Json, fallback: string): string {
  const e = answer.erreur;
  return typeof e === 'string' && e.trim() !== '' ? e : fallback;
}

export class TeamApi {
  constructor(private readonly fetcher: FetchLike = (path, init) => fetch(path, init)) {}

  private get(path: string, token?: string): Promise<Response> {
    const headers: Record<string, string> = { Accept: JSON_TYPE };
    if (token !== undefined) headers.Authorization = `Bearer ${token}`;
    return this.fetcher(path, { method: 'GET', headers, cache: 'no-store' });
  }

  private post(path: string, payload: unknown, token?: string): Promise<Response> {
    const headers: Record<string, string> = { Accept: JSON_TYPE, 'Content-Type': JSON_TYPE };
    if (token !== undefined) headers.Authorization = `Bearer ${token}`;
    return this.fetcher(path, { method: 'POST', headers, body: JSON.stringify(payload), cache: 'no-store' });
  }

  async info(): Promise<InfoAnswer> {
    let response: Response;
    try {
      response = await this.get('/api/wifi/info');
    } catch {
      return { kind: 'reseau' };
    }
    if (!response.ok) return { kind: 'statut', status: response.status };
    return { kind: 'reponse', contentType: response.headers.get('Content-Type') ?? '', json: await body(response) };
  }

  /** The answer whatever its status; null when the desktop could not be reached. */
  async join(code: string, deviceLabel: string): Promise<Json | null> {
    try {
      return await body(await this.post('/api/wifi/rejoindre', { code: code.trim(), device_label: deviceLabel }));
    } catch {
      return null;
    }
  }

  async salt(identifiant: string): Promise<Json | null> {
    const id = encodeURIComponent(identifiant.trim().toLowerCase());
    try {
      return await body(await this.get(`/api/wifi/salt?identifiant=${id}`));
    } catch {
      return null;
    }
  }

  async login(payload: Json): Promise<Json | null> {
    try {
      return await body(await this.post('/api/wifi/login', payload));
    } catch {
      return null;
    }
  }

  async snapshot(token: string): Promise<Json> {
    let response: Response;
    try {
      response = await this.get('/api/wifi/snapshot', token);
    } catch {
      return { ok: false, erreur: T.NETWORK_DOWN };
    }
    const answer = await body(response);
    // Only the desktop's "no such session" ends it here; any other refusal is passing.
    if (response.status === 401) {
      return { ok: false, revoque: true, erreur: said(answer, T.SESSION_REVOKED_SNAPSHOT) };
    }
    if (!response.ok) return { ...answer, ok: false, erreur: said(answer, T.NETWORK_DOWN) };
    return answer;
  }

  async mutate(token: string, mutation: Mutation, force: boolean): Promise<MutationResult> {
    let response: Response;
    try {
      response = await this.post('/api/wifi/mutate', { ...mutation, force }, token);
    } catch {
      return { ok: false, horsLigne: true, erreur: T.MUTATION_OFFLINE };
    }
    const status = response.status;
    const read = await json_or_null(response);
    if (status === 401) return { ok: false, revoque: true, erreur: said(read ?? {}, T.MUTATION_REVOKED) };
    if (status === 503) {
      // The desktop could not write the change down (or is overloaded): it was not accepted.
      // Its own text promises a resend this device makes only while the person is there.
      return { ok: false, indisponible: true, statut: status, erreur: T.DESKTOP_UNAVAILABLE };
    }
    // An answer that is not the desktop's JSON (a portal, a proxy) took nothing.
    if (read === null) return { ok: false, statut: status, erreur: T.UNREADABLE_ANSWER };
    const answer = read;
    switch (status) {
      case 403:
        return { ...answer, ok: false, statut: status, erreur: said(answer, T.ROLE_REFUSED) };
      case 409:
        return {
          ok: false,
          conflit: true,
          statut: status,
          current: isJson(answer.current) ? answer.current : undefined,
          revision: answer.revision,
          erreur: said(answer, T.VERSION_CONFLICT),
        };
      default:
        if (response.ok && answer.ok === true) return answer;
        return { ...answer, ok: false, statut: status, erreur: said(answer, T.SEND_REFUSED) };
    }
  }

  /** Network errors are ignored: the session ends on this device either way. */
  async logout(token: string): Promise<void> {
    try {
      await this.post('/api/wifi/logout', {}, token);
    } catch {
      // Nothing to do: the token is already forgotten here.
    }
  }
}
