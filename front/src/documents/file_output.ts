// The one road by which the front end writes a file: through the host, else a browser download.
import { hostPresent, invoke } from '../host';
import { APP_NAME } from '../shell/texts';
import { DOWNLOAD_FAILED, DOWNLOADED, HOST_SAVE_FAILED, SAVED_IN } from './texts';

/** How long the download link stays alive. */
const LINK_RELEASE_MS = 1500;
/** Text is turned into base64 in slices, so large files do not exhaust the call stack. */
const SLICE_BYTES = 32768;

export interface FileOutcome {
  ok: boolean;
  chemin: string;
  message: string;
}

/** The application folder name: accents removed, other characters dropped. */
export function app_folder_name(appName: string): string {
  const plain = appName
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^A-Za-z0-9 _-]/g, '')
    .trim();
  return plain || 'VELDOR';
}

export function text_to_base64(text: string): string {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  for (let i = 0; i < bytes.length; i += SLICE_BYTES) {
    binary += String.fromCharCode(...bytes.subarray(i, i + SLICE_BYTES));
  }
  return btoa(binary);
}

function error_text(cause: unknown): string {
  return cause instanceof Error ? cause.message : String(cause);
}

function download(name: string, mime: string, base64: string): FileOutcome {
  try {
    const binary = atob(base64);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    const url = URL.createObjectURL(new Blob([bytes], { type: mime }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    setTimeout(() => {
      link.remove();
      URL.revokeObjectURL(url);
    }, LINK_RELEASE_MS);
    return { ok: true, chemin: name, message: DOWNLOADED(name) };
  } catch (cause) {
    return { ok: false, chemin: '', message: DOWNLOAD_FAILED(error_text(cause)) };
  }
}

export async function save_file(
  name: string,
  mime: string,
  base64: string,
  openAfter: boolean,
  appName: string = APP_NAME,
): Promise<FileOutcome> {
  if (!hostPresent()) return download(name, mime, base64);
  try {
    const path = await invoke('enregistrer_fichier_local', {
      dossierApp: app_folder_name(appName),
      nomFichier: name,
      contenuBase64: base64,
      ouvrirApres: openAfter,
    });
    const chemin = path ?? name;
    return { ok: true, chemin, message: SAVED_IN(chemin) };
  } catch (cause) {
    return { ok: false, chemin: '', message: HOST_SAVE_FAILED(error_text(cause)) };
  }
}
