// How a collaborator's device names itself to the desktop, from its browser.
const RULES: ReadonlyArray<[readonly string[], string]> = [
  [['android'], 'Téléphone / Tablette Android'],
  [['iphone', 'ipad', 'ios'], 'iPhone / iPad'],
  [['windows'], 'Ordinateur Windows'],
  [['mac'], 'Ordinateur Mac'],
];

export function device_description(userAgent: string): string {
  const ua = userAgent.toLowerCase();
  for (const [words, label] of RULES) if (words.some((w) => ua.includes(w))) return label;
  return 'Navigateur collaborateur';
}
