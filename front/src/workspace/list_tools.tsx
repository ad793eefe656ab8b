// The list's tools: CSV import and export; in a drawer on phones.
import { useRef } from 'preact/hooks';
import { Icon } from '../shell/icon';
import { EXPORT_CSV, IMPORT_CSV, TOOLS_CLOSED, TOOLS_OPEN } from './texts';

export interface ToolsProps {
  phone: boolean;
  open: boolean;
  canWrite: boolean;
  canExport: boolean;
  onToggle(): void;
  onExport(): void;
  onImport(file: File): void;
}

export function Tools(p: ToolsProps) {
  const picker = useRef<HTMLInputElement>(null);
  const buttons = (
    <>
      {p.canWrite && (
        <button type="button" class="button" onClick={() => picker.current?.click()}>
          <Icon name="importer" size={18} />
          <span>{IMPORT_CSV}</span>
        </button>
      )}
      <button type="button" class="button" disabled={!p.canExport} onClick={p.onExport}>
        <Icon name="exporter" size={18} />
        <span>{EXPORT_CSV}</span>
      </button>
    </>
  );
  return (
    <div class="ws-tools">
      <input
        ref={picker}
        type="file"
        accept=".csv,text/csv"
        hidden
        onChange={(e) => {
          const file = e.currentTarget.files?.[0];
          // Cleared each time, so the same file can be picked again.
          e.currentTarget.value = '';
          if (file !== undefined) p.onImport(file);
        }}
      />
      {p.phone ? (
        <>
          <button type="button" class="button" aria-expanded={p.open} onClick={p.onToggle}>
            {p.open ? TOOLS_OPEN : TOOLS_CLOSED}
          </button>
          {p.open && <div class="ws-tools__drawer">{buttons}</div>}
        </>
      ) : (
        buttons
      )}
    </div>
  );
}
