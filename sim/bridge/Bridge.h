#pragma once

#include "sim/SimBackend.h"
#include "sim/SimDevice.h"
#include "sim/bridge/UhidNode.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace bridge {

// Puts one simulated device in front of the kernel: one uhid device per node of the
// simulated device (both collections in one, or one collection each with the same
// identifiers), every set-feature and get-feature request of the kernel answered by the
// simulated device, its input reports passed on as uhid input. The fault switches act here
// as the in-process backend applies them: no answer, random answers, or removal after a
// number of reports.
class Bridge {
  public:
    Bridge(std::shared_ptr<sim::SimDevice> device, sim::Faults faults, bool verbose,
           std::ostream& log);
    ~Bridge();

    bool plug(std::string& error);
    void unplug();
    bool isPlugged() const;

    // Serves uhid events until every node has its hidraw node, or the time is up. The
    // paths are in node order.
    bool waitForHidraw(int timeoutMs, std::vector<std::string>& paths);

    // The files to poll, in node order (-1 for a node not created).
    std::vector<int> nodeFds() const;
    // Reads and answers every pending event of a node.
    void serve(int node);
    // Sends an input report (report id first) as the device on that node.
    bool sendInput(int node, const std::vector<uint8_t>& report);

    long reportCount() const { return m_reports; }
    // How many set-feature reports of each length arrived, as "33 bytes x 120, 9 bytes x 2".
    std::string setFeatureSizes() const;

  private:
    void handleEvent(int node, const struct uhid_event& event);
    void answerGet(int node, const struct uhid_event& event);
    void answerSet(int node, const struct uhid_event& event);
    void countReport();
    std::string uniqFor(int node) const;
    void trace(const char* kind, int node, const uint8_t* data, size_t size);

    std::shared_ptr<sim::SimDevice> m_device;
    sim::Faults m_faults;
    bool m_verbose;
    std::ostream& m_log;
    mutable std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<UhidNode>> m_nodes;
    std::mt19937 m_random{12345};
    long m_reports = 0;
    std::map<size_t, long> m_setSizes;
    bool m_unplugPending = false;
};

} // namespace bridge
