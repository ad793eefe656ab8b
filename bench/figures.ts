// Timings a benchmark collects by label, their medians, and the table and
// ratio lines it prints at the end.

export class Figures {
  private readonly runs = new Map<string, number[]>();

  note(label: string, ms: number): void {
    this.runs.set(label, [...(this.runs.get(label) ?? []), ms]);
  }

  /** Times `work` under `label`. */
  async timed(label: string, work: () => Promise<unknown>): Promise<void> {
    const start = performance.now();
    await work();
    this.note(label, performance.now() - start);
  }

  median(label: string): number {
    const sorted = [...(this.runs.get(label) ?? [])].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
  }

  /** `label` over `anchor`, two decimals. */
  ratio(label: string, anchor: string): string {
    return (this.median(label) / this.median(anchor)).toFixed(2);
  }

  table(): void {
    console.table(
      [...this.runs.keys()].map((k) => ({ mesure: k, 'médiane (ms)': Number(this.median(k).toFixed(1)), essais: this.runs.get(k)!.length })),
    );
  }
}
