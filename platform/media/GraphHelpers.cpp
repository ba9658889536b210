/*
 * Finds free pins on filters and joins two filters by them, leaving the actual connection to the
 * graph. ConnectFilters picks the output pin and hands it to ConnectPinToFilter, which picks the
 * input.
 */
#include "platform/media/GraphHelpers.h"

HRESULT FindUnconnectedPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin)
{
    if (!filter || !pin)
        return E_POINTER;
    *pin = nullptr;
    std::vector<IPin*> pins;
    const HRESULT hr = filter->EnumPins(&pins);
    if (FAILED(hr))
        return hr;
    // The loop runs on after a match because EnumPins gave a reference on every pin, and the rest
    // must be released.
    for (IPin* candidate : pins) {
        PIN_DIRECTION found = PINDIR_INPUT;
        IPin* peer = nullptr;
        if (!*pin && SUCCEEDED(candidate->QueryDirection(&found)) && found == direction
            && FAILED(candidate->ConnectedTo(&peer))) {
            *pin = candidate;
            // Skips the Release below, so the reference from EnumPins passes to the caller.
            continue;
        }
        // Set only when the candidate was already connected.
        if (peer)
            peer->Release();
        candidate->Release();
    }
    return *pin ? S_OK : E_FAIL;
}

HRESULT FindUnconnectedOutputPin(IBaseFilter* filter, IPin** pin)
{
    return FindUnconnectedPin(filter, PINDIR_OUTPUT, pin);
}

HRESULT ConnectPinToFilter(IGraphBuilder* graph, IPin* output, IBaseFilter* target)
{
    if (!graph || !output || !target)
        return E_POINTER;
    IPin* input = nullptr;
    HRESULT hr = FindUnconnectedPin(target, PINDIR_INPUT, &input);
    if (FAILED(hr))
        return hr;
    hr = graph->Connect(output, input);
    input->Release();
    return hr;
}

HRESULT ConnectFilters(IGraphBuilder* graph, IBaseFilter* upstream, IBaseFilter* downstream)
{
    if (!graph || !upstream || !downstream)
        return E_POINTER;
    IPin* output = nullptr;
    HRESULT hr = FindUnconnectedOutputPin(upstream, &output);
    if (FAILED(hr))
        return hr;
    hr = ConnectPinToFilter(graph, output, downstream);
    output->Release();
    return hr;
}
