// Reading an image the user picks for the documents: a PNG, JPEG or WebP file
// read whole as a data URL, checked by decoding it. The PDF writer draws PNG
// and JPEG only, so a WebP image is kept as the same picture in PNG.

export const IMAGE_ACCEPT = 'image/png,image/jpeg,image/webp';
const IMAGE_TYPES = new Set(['image/png', 'image/jpeg', 'image/webp']);
/** Every document carries the images, on screen, in PDFs and to collaborators' phones. */
export const MAX_IMAGE_BYTES = 2 * 1024 * 1024;

function data_url(file: File): Promise<string> {
  return new Promise((done, fail) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === 'string' ? done(reader.result) : fail(new Error('lecture')));
    reader.onerror = () => fail(reader.error ?? new Error('lecture'));
    reader.readAsDataURL(file);
  });
}

async function decoded(url: string): Promise<HTMLImageElement> {
  const img = new Image();
  img.src = url;
  await img.decode();
  if (img.naturalWidth === 0 || img.naturalHeight === 0) throw new Error('image vide');
  return img;
}

function as_png(img: HTMLImageElement): string {
  const canvas = document.createElement('canvas');
  canvas.width = img.naturalWidth;
  canvas.height = img.naturalHeight;
  const context = canvas.getContext('2d');
  if (context === null) throw new Error('dessin impossible');
  context.drawImage(img, 0, 0);
  return canvas.toDataURL('image/png');
}

/** The image as a data URL; throws when it is too large, of another kind or unreadable. */
export async function read_image(file: File): Promise<string> {
  if (!IMAGE_TYPES.has(file.type) || file.size === 0 || file.size > MAX_IMAGE_BYTES) throw new Error('image refusée');
  const url = await data_url(file);
  const img = await decoded(url);
  return file.type === 'image/webp' ? as_png(img) : url;
}
