// Reads bank statements with parsers of other authors, as an oracle for the
// program's own readers: camt.053 with camt-parser (a camt.054 after its
// root and block are renamed: the entries are built alike), MT940 with
// mt940js. Prints one JSON line: the entries with amount in cents, credit or
// debit, reversal, booking and value day, bank reference, end-to-end id.
//
//   node kontoauszug.js DATEI
'use strict';
const fs = require('fs');

const datei = process.argv[2];
const text = fs.readFileSync(datei, 'utf8');

function cent(wert) {
  const [ganz, bruch = ''] = String(wert).trim().replace(',', '.').split('.');
  return Number(ganz) * 100 + Number((bruch + '00').slice(0, 2));
}
function tag(d) {
  if (!d) return '';
  if (d instanceof Date)
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  return String(d).slice(0, 10);
}

async function camt() {
  const { parseCamt053 } = require('camt-parser');
  const als053 = text
    .replace(/camt\.054\.001\.(\d\d)/g, 'camt.053.001.$1')
    .replace(/BkToCstmrDbtCdtNtfctn>/g, 'BkToCstmrStmt>')
    .replace(/<(\/?)Ntfctn>/g, '<$1Stmt>');
  const dokument = await parseCamt053(als053);
  const posten = [];
  for (const s of dokument.statements)
    for (const t of s.transactions) {
      const details = t.details && t.details.length ? t.details : [null];
      for (const d of details) {
        const betrag = details.length > 1 && d ? d.amountDetails.transactionAmount.value : t.amount.value;
        posten.push({
          Cent: cent(betrag),
          Gutschrift: t.creditDebitIndicator === 'CRDT',
          Storno: !!t.reversalIndicator,
          Buchungstag: tag(t.bookingDate),
          Valuta: tag(t.valueDate),
          Bankreferenz: (details.length > 1 && d && d.references.accountServicerReference) || t.accountServicerReference || '',
          EndToEndId: (d && d.references.endToEndId) || '',
        });
      }
    }
  return posten;
}

function mt940() {
  const { Parser } = require('mt940js');
  const posten = [];
  for (const s of new Parser().parse(text))
    for (const t of s.transactions) {
      const feld = t.structuredDetails || {};
      const zweck = Object.keys(feld).filter((k) => /^2\d$/.test(k)).sort().map((k) => feld[k]).join('');
      const eref = /EREF\+(.*?)(?=(?:MREF|CRED|SVWZ|ABWA|KREF)\+|$)/.exec(zweck);
      posten.push({
        Cent: Math.round(Math.abs(t.amount) * 100),
        Gutschrift: t.amount > 0,  // the sign already counts a reversal (RD: a credit)
        Storno: !!t.isReversal,
        Buchungstag: tag(t.date),
        Valuta: tag(t.date),
        Bankreferenz: t.bankReference || '',
        EndToEndId: eref ? eref[1] : '',
      });
    }
  return posten;
}

(async () => {
  const posten = text.trimStart().startsWith('<') ? await camt() : mt940();
  process.stdout.write(JSON.stringify(posten) + '\n');
})().catch((fehler) => {
  process.stderr.write(String(fehler && fehler.stack ? fehler.stack : fehler) + '\n');
  process.exit(1);
});
