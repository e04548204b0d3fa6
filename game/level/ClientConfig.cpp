/*
 * Reads a client's settings from the children of a "Client" element. Each child tag selects one
 * field, and tags not listed are ignored. Resource timings and talk actions are nested lists read
 * by the two helpers. Fields whose tags are absent keep their earlier values, because read sets
 * only what it finds. findResourceTiming then looks timings up by resource id.
 */
#include "game/level/ClientConfig.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "game/level/ConfigValues.h"

namespace plimova {
namespace {

void readResourceTimings(yvo::IXmlStreamReader& reader,
                         yvo::Map<int32_t, ResourceTiming>& timings) {
  ConfigChildren children(reader, u"ResourceTimings");
  while (children.next()) {
    if (!isConfigElement(reader, u"Resource")) continue;
    ResourceTiming timing;
    timing.resource = configName(reader.attributeText(u"Name"));
    timing.servedByStaffTime = reader.attributeInt(u"ServedByStaffTime", 0);
    timing.servedBySelfTime = reader.attributeInt(u"ServedBySelfTime", 0);
    // findOrInsert followed by the assignment makes a repeated resource overwrite the earlier
    // entry, so the last one read wins.
    timings.findOrInsert(timing.resource, timing).node->value = timing;
  }
}

void readTalkActions(yvo::IXmlStreamReader& reader, yvo::Array<TalkAction>& actions) {
  ConfigChildren children(reader, u"TalkActions");
  while (children.next()) {
    if (!isConfigElement(reader, u"Client")) continue;
    TalkAction action;
    action.client = configName(reader.attributeText(u"Client"));
    action.secondsPerHeart = reader.attributeFloat(u"SecondsPerHeart", 0.0f);
    // Only the value 1 sets stop; a missing attribute or any other number leaves it false.
    action.stop = reader.attributeInt(u"Stop", 0) == 1;
    actions.append(action);
  }
}

}  // namespace

void ClientConfig::read(yvo::IXmlStreamReader& reader) {
  ConfigChildren children(reader, u"Client");
  while (children.next()) {
    const yvo::WString& tag = reader.tagName();
    if (tag == u"Name") {
      name = configName(reader.attributeText(u"Value"));
    } else if (tag == u"TemplateName") {
      templateName = configName(reader.attributeText(u"Value"));
    } else if (tag == u"InitialHearts") {
      initialHearts = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"SecondsPerHeartQueue") {
      secondsPerHeartQueue = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"SecondsPerHeartScene") {
      secondsPerHeartScene = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"SuperPadMinHearts") {
      superPadMinHearts = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"SuperPadClicks") {
      superPadClicks = reader.attributeInt(u"Value", 0);
    } else if (tag == u"AdditionalItemsRotationTime") {
      additionalItemsRotationTime = reader.attributeInt(u"Value", 0);
    } else if (tag == u"PatienceLevel") {
      patienceLevel = reader.attributeInt(u"Value", 0);
    } else if (tag == u"ResourceTimings") {
      readResourceTimings(reader, resourceTimings);
    } else if (tag == u"TalkActions") {
      // The wait time is an attribute of the "TalkActions" element itself, read before its
      // children are walked.
      talksWaitTime = reader.attributeInt(u"TalksWaitTime", 0);
      readTalkActions(reader, talkActions);
    } else if (tag == u"NeigbhoursServMul") {
      // A missing value defaults to 1.0 here, unlike the 0 defaults of the other numeric fields.
      neigbhoursServMul = reader.attributeFloat(u"Value", 1.0f);
    } else if (tag == u"CanDiscardNeigbhoursAbilities") {
      canDiscardNeigbhoursAbilities = reader.attributeInt(u"Value", 0) == 1;
    } else if (tag == u"IsMan") {
      isMan = reader.attributeInt(u"Value", 0) == 1;
    }
  }
}

// Returns a pointer to the stored timing, or nullptr when no timing was read for that resource.
const ResourceTiming* ClientConfig::findResourceTiming(int32_t resource) const {
  auto found = resourceTimings.find(resource);
  if (found == resourceTimings.end()) return nullptr;
  return &found->value;
}

}  // namespace plimova
