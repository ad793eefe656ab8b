// Saving a produced file: through the host into Documents, or as a browser download.
import { hostPresent, invoke } from '../host';
import { APP_NAME } from '../shell/texts';
import { FILE_DOWNLOAD_FAILED, FILE_DOWNLOADED, FILE_SAVE_FAILED, FILE_SAVED } from './texts';

export interface FileOutcome {
  ok: boolean;
  chemin: string;
  message: string;
}

/** The application's folder name: accents dropped, only letters, digits, space, _ and -. */
export function app_folder(name: string = APP_NAME): string {
  const folder = name
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^A-Za-z0-9 _-]/g, '')
    .trim();
  return folder === '' ? 'VELDOR' : folder;
}

function base64OfText(text: string): string {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

function reason(cause: unknown): string {
  return cause instanceof Error ? cause.message : String(cause);
}

export async function save_text_file(nomFichier: string, mime: string, contenu: string): Promise<FileOutcome> {
  if (hostPresent()) {
    try {
      const chemin = await invoke('enregistrer_fichier_local', {
        dossierApp: app_folder(),
        nomFichier,
        contenuBase64: base64OfText(contenu),
        ouvrirApres: false,
      });
      return { ok: true, chemin: chemin ?? nomFichier, message: FILE_SAVED(chemin ?? nomFichier) };
    } catch (cause: unknown) {
      return { ok: false, chemin: '', message: FILE_SAVE_FAILED(reason(cause)) };
    }
  }
  try {
    const url = URL.createObjectURL(new Blob([contenu], { type: mime }));
    const link = document.createElement('a');
    link.href = url;
    link.download = nomFichier;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1500);
    return { ok: true, chemin: nomFichier, message: FILE_DOWNLOADED(nomFichier) };
  } catch (cause: unknown) {
    return { ok: false, chemin: '', message: FILE_DOWNLOAD_FAILED(reason(cause)) };
  }
}
