// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The in-process half of the benchmark: the real forms, created as the program creates them, shown
// on whatever display Qt is given (the benchmark gives its own Xvfb), pressed through Qt's window
// system interface as a real press arrives.
//
//   forms_bench [--results FILE] [Google Benchmark flags]
//
// With --results the min, median and max over the repetitions go to FILE as
// "name min median max" in microseconds, one benchmark a line, for lampenring_bench's table.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "toolkit/Forms.h"
#include "toolkit/qt/QtBackend.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"

namespace {

using Clock = std::chrono::steady_clock;

// Mouse input as the platform plugin hands it to Qt: the same entry QTest's mouse functions use,
// here with our own time stamps so that no two presses ever make a double click.
int event_time = 0;
void SendMouse(QWindow* window, QPoint local, QEvent::Type type) {
  event_time += 1000;
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  qt_handleMouseEvent(window, local, window->mapToGlobal(local), held, Qt::LeftButton, type,
                      Qt::NoModifier, event_time);
}

// Lets whatever the last step queued (shape updates, the pressed look) run before the next one.
void Drain() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

unit1::TForm1& Board() {
  return *unit1::Form1;
}

toolkit::qt::FormWindow& BoardWindow() {
  return dynamic_cast<toolkit::qt::FormWindow&>(Board().Native());
}

QRect Box(const toolkit::TControl& control) {
  return {control.GetLeft(), control.GetTop(), control.GetWidth(), control.GetHeight()};
}

void BM_LampPress(benchmark::State& state) {
  Board().Button2->Click();  // all lamps dark, no presses counted
  Drain();
  const auto lamps = Board().Lamps();
  int press = 0;
  for (auto _ : state) {
    // Every lamp twice in turn: the ring goes back to dark and never gets to all seven lit, which
    // would open the message.
    const int lamp = (press++ / 2) % 7;
    const std::array<toolkit::TShape*, 3> switched = {lamps.at((lamp + 6) % 7), lamps.at(lamp),
                                                      lamps.at((lamp + 1) % 7)};
    std::array<toolkit::TColor, 3> before{};
    for (std::size_t i = 0; i < switched.size(); ++i) before.at(i) = switched.at(i)->Brush.Color;
    const QRect box = Box(*lamps.at(lamp));
    static_cast<void>(BoardWindow().TakePainted());
    QRect painted;
    const auto start = Clock::now();
    SendMouse(BoardWindow().windowHandle(), box.center(), QEvent::MouseButtonPress);
    while (!std::all_of(switched.begin(), switched.end(), [&](toolkit::TShape* s) {
      painted |= BoardWindow().TakePainted();
      return painted.contains(Box(*s));
    })) {
      if (Clock::now() - start > std::chrono::seconds(2)) {
        state.SkipWithError("the switched lamps were not repainted within 2 s");
        return;
      }
      QCoreApplication::processEvents();
    }
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    for (std::size_t i = 0; i < switched.size(); ++i) {
      if (switched.at(i)->Brush.Color == before.at(i)) {
        state.SkipWithError("a press did not switch its lamps");
        return;
      }
    }
    SendMouse(BoardWindow().windowHandle(), box.center(), QEvent::MouseButtonRelease);
    Drain();
  }
  Board().Button2->Click();
  Drain();
}

// The colour-key shape recomputed from the window's pixels and applied, after a lamp changed:
// over the changed lamp's box (what follows a press) or over the whole window (what keying does).
void ShapeAfterChange(benchmark::State& state, bool wholeWindow) {
  Board().Button2->Click();
  Drain();
  toolkit::qt::FormWindow& widget = BoardWindow();
  toolkit::TShape& lamp = *Board().Shape5;
  const QRect area = wholeWindow ? widget.rect() : Box(lamp);
  const std::vector<toolkit::TRect> shapeBefore = widget.KeyedShape()->Rects();
  for (auto _ : state) {
    lamp.Brush.Color =
        lamp.Brush.Color == toolkit::clYellow ? toolkit::clScrollBar : toolkit::clYellow;
    const auto start = Clock::now();
    widget.RecomputeShape(area);
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    Drain();
  }
  if (widget.KeyedShape()->Rects() != shapeBefore) {
    state.SkipWithError("a lamp's colour changed the board's shape");
  }
  Board().Button2->Click();
  Drain();
}

void BM_ShapeLampBox(benchmark::State& state) {
  ShapeAfterChange(state, false);
}
void BM_ShapeWholeBoard(benchmark::State& state) {
  ShapeAfterChange(state, true);
}

double Min(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

BENCHMARK(BM_LampPress)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);
BENCHMARK(BM_ShapeLampBox)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);
BENCHMARK(BM_ShapeWholeBoard)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max);

// The console report as usual, and the aggregates kept for the results file.
class Recorder : public benchmark::ConsoleReporter {
 public:
  // Colours only for a terminal: the table of lampenring_bench and logs want plain text.
  Recorder() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      if (run.error_occurred) errors_[name] = run.error_message;
      if (run.run_type != Run::RT_Aggregate) continue;
      const double micros =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
      stats_[name][run.aggregate_name] = micros;
    }
  }

  [[nodiscard]] bool Write(const std::string& path) const {
    std::ofstream out(path);
    for (const auto& [name, message] : errors_) out << "error " << name << ' ' << message << '\n';
    for (const auto& [name, stats] : stats_) {
      if (stats.count("min") == 0 || stats.count("median") == 0 || stats.count("max") == 0) {
        continue;
      }
      out << name << ' ' << stats.at("min") << ' ' << stats.at("median") << ' ' << stats.at("max")
          << '\n';
    }
    return static_cast<bool>(out);
  }

 private:
  std::map<std::string, std::map<std::string, double>> stats_;
  std::map<std::string, std::string> errors_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string results;
  // Repeated runs by default, reported as their spread; flags given later override these.
  static char repetitions[] = "--benchmark_repetitions=10";
  static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args = {argv[0], repetitions, aggregatesOnly};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--results") == 0 && i + 1 < argc) {
      results = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

  toolkit::RequireDerivedFormResource = true;
  toolkit::Application->Initialize();
  toolkit::Application->CreateForm(unit1::Form1);
  toolkit::Application->CreateForm(unit2::Form2);
  Board().Show();
  if (!QTest::qWaitForWindowExposed(BoardWindow().windowHandle())) {
    std::fprintf(stderr, "forms_bench: the board was never shown\n");
    return 2;
  }
  Drain();

  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  toolkit::Application->DestroyForms();
  if (!results.empty() && !recorder.Write(results)) {
    std::fprintf(stderr, "forms_bench: cannot write %s\n", results.c_str());
    return 2;
  }
  return 0;
}
