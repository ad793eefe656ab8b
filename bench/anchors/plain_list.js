// The anchor's whole program. `ancre.remplir(rows)` stores the records,
// `ancre.ouvrir()` reads them and draws the list (at load with "?ouvrir");
// typing in the search box filters, sorts and draws again.
const DRAWN = 40;
const COLUMNS = ['code_quittance', 'date_versement', 'parcelle_ou_tiers', 'montant_attendu', 'montant_verse', 'reste_a_payer'];
const collator = new Intl.Collator('fr');
const fold = (text) => text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
const isoDate = (d) => (typeof d === 'string' && d.length === 10 ? `${d.slice(6)}-${d.slice(3, 5)}-${d.slice(0, 2)}` : '');
let records = [];

function base() {
  return new Promise((done, fail) => {
    const open = indexedDB.open('ancre', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('lignes', { keyPath: 'id' });
    open.onsuccess = () => done(open.result);
    open.onerror = () => fail(open.error);
  });
}

function draw(query) {
  const needle = fold(query.trim());
  const listed = records.filter((r) => needle === '' || fold(Object.values(r).join(' ')).includes(needle));
  listed.sort((a, b) => collator.compare(isoDate(b.date_versement), isoDate(a.date_versement)));
  const body = document.getElementById('lignes');
  const rows = listed.slice(0, DRAWN).map((r) => {
    const tr = document.createElement('tr');
    for (const key of COLUMNS) {
      const td = document.createElement('td');
      td.textContent = String(r[key] ?? '');
      tr.append(td);
    }
    return tr;
  });
  body.replaceChildren(...rows);
  document.getElementById('compte').textContent = `${listed.length} éléments`;
}

globalThis.ancre = {
  async remplir(rows) {
    const db = await base();
    await new Promise((done, fail) => {
      const tx = db.transaction('lignes', 'readwrite');
      for (const row of rows) tx.objectStore('lignes').put(row);
      tx.oncomplete = done;
      tx.onerror = () => fail(tx.error);
    });
    db.close();
  },
  async ouvrir() {
    const db = await base();
    records = await new Promise((done, fail) => {
      const request = db.transaction('lignes').objectStore('lignes').getAll();
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
    });
    db.close();
    draw(document.getElementById('recherche').value);
  },
};
document.getElementById('recherche').addEventListener('input', (e) => draw(e.target.value));
document.documentElement.dataset.pret = 'oui';
// "?ouvrir": a start as a page load does it, for the dashboard's anchor.
if (new URLSearchParams(location.search).has('ouvrir')) void globalThis.ancre.ouvrir();
