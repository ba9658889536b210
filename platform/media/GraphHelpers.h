#pragma once

// Finding free pins and connecting filters through a graph.

#include "platform/media/Interfaces.h"

// The first pin of the direction that is not connected, with a reference;
// E_FAIL when there is none, or the filter's EnumPins error.
HRESULT FindUnconnectedPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin);
HRESULT FindUnconnectedOutputPin(IBaseFilter* filter, IPin** pin);

// Connects the output pin to the target's free input pin through the graph,
// which may put converting filters between them.
HRESULT ConnectPinToFilter(IGraphBuilder* graph, IPin* output, IBaseFilter* target);
HRESULT ConnectFilters(IGraphBuilder* graph, IBaseFilter* upstream, IBaseFilter* downstream);
