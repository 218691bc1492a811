// Our VST 3 declarations against an independent copy of the same binary
// contract: the ISC-licensed C declarations that Debian's dpf-source ships
// ("travesty"). Interface ids byte for byte, every method's vtable slot,
// and the structures' sizes and field offsets, on each target; then calls
// through the other copy's function tables into the plug-in, which also
// checks the calling convention (__stdcall on 32-bit Windows).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "vst3_test_support.h"

#include <travesty/audio_processor.h>
#include <travesty/component.h>
#include <travesty/edit_controller.h>
#include <travesty/factory.h>
#include <travesty/host.h>
#include <travesty/unit.h>
#include <travesty/view.h>

namespace vst3_test {
namespace {

constexpr std::size_t kPointer = sizeof(void*);

TEST(Vst3Declarations, InterfaceIdsAreTheSameBytes) {
    struct Case {
        const char* name;
        const Uid& ours;
        const v3_tuid& theirs;
    } cases[] = {
        {"FUnknown", FUnknown::iid, v3_funknown_iid},
        {"IPluginBase", IPluginBase::iid, v3_plugin_base_iid},
        {"IPluginFactory", IPluginFactory::iid, v3_plugin_factory_iid},
        {"IPluginFactory2", IPluginFactory2::iid, v3_plugin_factory_2_iid},
        {"IPluginFactory3", IPluginFactory3::iid, v3_plugin_factory_3_iid},
        {"IComponent", IComponent::iid, v3_component_iid},
        {"IAudioProcessor", IAudioProcessor::iid, v3_audio_processor_iid},
        {"IEditController", IEditController::iid, v3_edit_controller_iid},
        {"IComponentHandler", IComponentHandler::iid, v3_component_handler_iid},
        {"IUnitInfo", IUnitInfo::iid, v3_unit_information_iid},
        {"IBStream", IBStream::iid, v3_bstream_iid},
        {"IParamValueQueue", IParamValueQueue::iid, v3_param_value_queue_iid},
        {"IParameterChanges", IParameterChanges::iid, v3_param_changes_iid},
        {"IHostApplication", IHostApplication::iid, v3_host_application_iid},
        {"IPlugView", IPlugView::iid, v3_plugin_view_iid},
        {"IPlugFrame", IPlugFrame::iid, v3_plugin_frame_iid},
        {"IRunLoop", IRunLoop::iid, v3_run_loop_iid},
        {"ITimerHandler", ITimerHandler::iid, v3_timer_handler_iid},
        {"IEventHandler", IEventHandler::iid, v3_event_handler_iid},
    };
    for (const Case& c : cases) EXPECT_EQ(std::memcmp(c.ours.bytes, c.theirs, 16), 0) << c.name;
}

// The slot of a virtual method in the vtable, from the member pointer: the
// compilers here (GCC for Linux and MinGW) follow the Itanium C++ ABI, in
// which a virtual member pointer holds one more than the slot's byte offset.
template <typename Method>
std::size_t slotOf(Method method) {
    static_assert(sizeof(method) == 2 * sizeof(std::uintptr_t), "Itanium member pointers");
    std::uintptr_t words[2];
    std::memcpy(words, &method, sizeof words);
    EXPECT_EQ(words[0] % kPointer, 1u) << "not a virtual method";
    return (words[0] - 1) / kPointer;
}

// The other copy lists an interface's own methods in a table after those
// of its bases: the slot is the bases' method count plus the offset.
#define THEIR_SLOT(bases, table, field) ((bases) + offsetof(table, field) / kPointer)

TEST(Vst3Declarations, MethodsAreInTheSameVtableSlots) {
    struct Case {
        const char* name;
        std::size_t ours, theirs;
    } cases[] = {
        {"queryInterface", slotOf(&FUnknown::queryInterface), THEIR_SLOT(0, v3_funknown, query_interface)},
        {"addRef", slotOf(&FUnknown::addRef), THEIR_SLOT(0, v3_funknown, ref)},
        {"release", slotOf(&FUnknown::release), THEIR_SLOT(0, v3_funknown, unref)},
        {"initialize", slotOf(&IPluginBase::initialize), THEIR_SLOT(3, v3_plugin_base, initialize)},
        {"terminate", slotOf(&IPluginBase::terminate), THEIR_SLOT(3, v3_plugin_base, terminate)},
        // factory
        {"getFactoryInfo", slotOf(&IPluginFactory::getFactoryInfo), THEIR_SLOT(3, v3_plugin_factory, get_factory_info)},
        {"countClasses", slotOf(&IPluginFactory::countClasses), THEIR_SLOT(3, v3_plugin_factory, num_classes)},
        {"getClassInfo", slotOf(&IPluginFactory::getClassInfo), THEIR_SLOT(3, v3_plugin_factory, get_class_info)},
        {"createInstance", slotOf(&IPluginFactory::createInstance), THEIR_SLOT(3, v3_plugin_factory, create_instance)},
        {"getClassInfo2", slotOf(&IPluginFactory2::getClassInfo2), THEIR_SLOT(7, v3_plugin_factory_2, get_class_info_2)},
        {"getClassInfoUnicode", slotOf(&IPluginFactory3::getClassInfoUnicode),
         THEIR_SLOT(8, v3_plugin_factory_3, get_class_info_utf16)},
        {"setHostContext", slotOf(&IPluginFactory3::setHostContext), THEIR_SLOT(8, v3_plugin_factory_3, set_host_context)},
        // component
        {"getControllerClassId", slotOf(&IComponent::getControllerClassId),
         THEIR_SLOT(5, v3_component, get_controller_class_id)},
        {"setIoMode", slotOf(&IComponent::setIoMode), THEIR_SLOT(5, v3_component, set_io_mode)},
        {"getBusCount", slotOf(&IComponent::getBusCount), THEIR_SLOT(5, v3_component, get_bus_count)},
        {"getBusInfo", slotOf(&IComponent::getBusInfo), THEIR_SLOT(5, v3_component, get_bus_info)},
        {"getRoutingInfo", slotOf(&IComponent::getRoutingInfo), THEIR_SLOT(5, v3_component, get_routing_info)},
        {"activateBus", slotOf(&IComponent::activateBus), THEIR_SLOT(5, v3_component, activate_bus)},
        {"setActive", slotOf(&IComponent::setActive), THEIR_SLOT(5, v3_component, set_active)},
        {"IComponent::setState", slotOf(&IComponent::setState), THEIR_SLOT(5, v3_component, set_state)},
        {"IComponent::getState", slotOf(&IComponent::getState), THEIR_SLOT(5, v3_component, get_state)},
        // audio processor
        {"setBusArrangements", slotOf(&IAudioProcessor::setBusArrangements),
         THEIR_SLOT(3, v3_audio_processor, set_bus_arrangements)},
        {"getBusArrangement", slotOf(&IAudioProcessor::getBusArrangement),
         THEIR_SLOT(3, v3_audio_processor, get_bus_arrangement)},
        {"canProcessSampleSize", slotOf(&IAudioProcessor::canProcessSampleSize),
         THEIR_SLOT(3, v3_audio_processor, can_process_sample_size)},
        {"getLatencySamples", slotOf(&IAudioProcessor::getLatencySamples),
         THEIR_SLOT(3, v3_audio_processor, get_latency_samples)},
        {"setupProcessing", slotOf(&IAudioProcessor::setupProcessing), THEIR_SLOT(3, v3_audio_processor, setup_processing)},
        {"setProcessing", slotOf(&IAudioProcessor::setProcessing), THEIR_SLOT(3, v3_audio_processor, set_processing)},
        {"process", slotOf(&IAudioProcessor::process), THEIR_SLOT(3, v3_audio_processor, process)},
        {"getTailSamples", slotOf(&IAudioProcessor::getTailSamples), THEIR_SLOT(3, v3_audio_processor, get_tail_samples)},
        {"getParameterId", slotOf(&IParamValueQueue::getParameterId), THEIR_SLOT(3, v3_param_value_queue, get_param_id)},
        {"getPointCount", slotOf(&IParamValueQueue::getPointCount), THEIR_SLOT(3, v3_param_value_queue, get_point_count)},
        {"getPoint", slotOf(&IParamValueQueue::getPoint), THEIR_SLOT(3, v3_param_value_queue, get_point)},
        {"addPoint", slotOf(&IParamValueQueue::addPoint), THEIR_SLOT(3, v3_param_value_queue, add_point)},
        {"getParameterCount(changes)", slotOf(&IParameterChanges::getParameterCount),
         THEIR_SLOT(3, v3_param_changes, get_param_count)},
        {"getParameterData", slotOf(&IParameterChanges::getParameterData), THEIR_SLOT(3, v3_param_changes, get_param_data)},
        {"addParameterData", slotOf(&IParameterChanges::addParameterData), THEIR_SLOT(3, v3_param_changes, add_param_data)},
        // controller
        {"setComponentState", slotOf(&IEditController::setComponentState),
         THEIR_SLOT(5, v3_edit_controller, set_component_state)},
        {"IEditController::setState", slotOf(&IEditController::setState), THEIR_SLOT(5, v3_edit_controller, set_state)},
        {"IEditController::getState", slotOf(&IEditController::getState), THEIR_SLOT(5, v3_edit_controller, get_state)},
        {"getParameterCount", slotOf(&IEditController::getParameterCount),
         THEIR_SLOT(5, v3_edit_controller, get_parameter_count)},
        {"getParameterInfo", slotOf(&IEditController::getParameterInfo),
         THEIR_SLOT(5, v3_edit_controller, get_parameter_info)},
        {"getParamStringByValue", slotOf(&IEditController::getParamStringByValue),
         THEIR_SLOT(5, v3_edit_controller, get_parameter_string_for_value)},
        {"getParamValueByString", slotOf(&IEditController::getParamValueByString),
         THEIR_SLOT(5, v3_edit_controller, get_parameter_value_for_string)},
        {"normalizedParamToPlain", slotOf(&IEditController::normalizedParamToPlain),
         THEIR_SLOT(5, v3_edit_controller, normalised_parameter_to_plain)},
        {"plainParamToNormalized", slotOf(&IEditController::plainParamToNormalized),
         THEIR_SLOT(5, v3_edit_controller, plain_parameter_to_normalised)},
        {"getParamNormalized", slotOf(&IEditController::getParamNormalized),
         THEIR_SLOT(5, v3_edit_controller, get_parameter_normalised)},
        {"setParamNormalized", slotOf(&IEditController::setParamNormalized),
         THEIR_SLOT(5, v3_edit_controller, set_parameter_normalised)},
        {"setComponentHandler", slotOf(&IEditController::setComponentHandler),
         THEIR_SLOT(5, v3_edit_controller, set_component_handler)},
        {"createView", slotOf(&IEditController::createView), THEIR_SLOT(5, v3_edit_controller, create_view)},
        {"beginEdit", slotOf(&IComponentHandler::beginEdit), THEIR_SLOT(3, v3_component_handler, begin_edit)},
        {"performEdit", slotOf(&IComponentHandler::performEdit), THEIR_SLOT(3, v3_component_handler, perform_edit)},
        {"endEdit", slotOf(&IComponentHandler::endEdit), THEIR_SLOT(3, v3_component_handler, end_edit)},
        {"restartComponent", slotOf(&IComponentHandler::restartComponent),
         THEIR_SLOT(3, v3_component_handler, restart_component)},
        // units
        {"getUnitCount", slotOf(&IUnitInfo::getUnitCount), THEIR_SLOT(3, v3_unit_information, get_unit_count)},
        {"getUnitInfo", slotOf(&IUnitInfo::getUnitInfo), THEIR_SLOT(3, v3_unit_information, get_unit_info)},
        {"getProgramListCount", slotOf(&IUnitInfo::getProgramListCount),
         THEIR_SLOT(3, v3_unit_information, get_program_list_count)},
        {"getProgramListInfo", slotOf(&IUnitInfo::getProgramListInfo),
         THEIR_SLOT(3, v3_unit_information, get_program_list_info)},
        {"getProgramName", slotOf(&IUnitInfo::getProgramName), THEIR_SLOT(3, v3_unit_information, get_program_name)},
        {"getProgramInfo", slotOf(&IUnitInfo::getProgramInfo), THEIR_SLOT(3, v3_unit_information, get_program_info)},
        {"hasProgramPitchNames", slotOf(&IUnitInfo::hasProgramPitchNames),
         THEIR_SLOT(3, v3_unit_information, has_program_pitch_names)},
        {"getProgramPitchName", slotOf(&IUnitInfo::getProgramPitchName),
         THEIR_SLOT(3, v3_unit_information, get_program_pitch_name)},
        {"getSelectedUnit", slotOf(&IUnitInfo::getSelectedUnit), THEIR_SLOT(3, v3_unit_information, get_selected_unit)},
        {"selectUnit", slotOf(&IUnitInfo::selectUnit), THEIR_SLOT(3, v3_unit_information, select_unit)},
        {"getUnitByBus", slotOf(&IUnitInfo::getUnitByBus), THEIR_SLOT(3, v3_unit_information, get_unit_by_bus)},
        {"setUnitProgramData", slotOf(&IUnitInfo::setUnitProgramData),
         THEIR_SLOT(3, v3_unit_information, set_unit_program_data)},
        // streams, host, view
        {"read", slotOf(&IBStream::read), THEIR_SLOT(3, v3_bstream, read)},
        {"write", slotOf(&IBStream::write), THEIR_SLOT(3, v3_bstream, write)},
        {"seek", slotOf(&IBStream::seek), THEIR_SLOT(3, v3_bstream, seek)},
        {"tell", slotOf(&IBStream::tell), THEIR_SLOT(3, v3_bstream, tell)},
        {"getName", slotOf(&IHostApplication::getName), THEIR_SLOT(3, v3_host_application, get_name)},
        {"createInstance(host)", slotOf(&IHostApplication::createInstance),
         THEIR_SLOT(3, v3_host_application, create_instance)},
        {"isPlatformTypeSupported", slotOf(&IPlugView::isPlatformTypeSupported),
         THEIR_SLOT(3, v3_plugin_view, is_platform_type_supported)},
        {"attached", slotOf(&IPlugView::attached), THEIR_SLOT(3, v3_plugin_view, attached)},
        {"removed", slotOf(&IPlugView::removed), THEIR_SLOT(3, v3_plugin_view, removed)},
        {"onWheel", slotOf(&IPlugView::onWheel), THEIR_SLOT(3, v3_plugin_view, on_wheel)},
        {"onKeyDown", slotOf(&IPlugView::onKeyDown), THEIR_SLOT(3, v3_plugin_view, on_key_down)},
        {"onKeyUp", slotOf(&IPlugView::onKeyUp), THEIR_SLOT(3, v3_plugin_view, on_key_up)},
        {"getSize", slotOf(&IPlugView::getSize), THEIR_SLOT(3, v3_plugin_view, get_size)},
        {"onSize", slotOf(&IPlugView::onSize), THEIR_SLOT(3, v3_plugin_view, on_size)},
        {"onFocus", slotOf(&IPlugView::onFocus), THEIR_SLOT(3, v3_plugin_view, on_focus)},
        {"setFrame", slotOf(&IPlugView::setFrame), THEIR_SLOT(3, v3_plugin_view, set_frame)},
        {"canResize", slotOf(&IPlugView::canResize), THEIR_SLOT(3, v3_plugin_view, can_resize)},
        {"checkSizeConstraint", slotOf(&IPlugView::checkSizeConstraint),
         THEIR_SLOT(3, v3_plugin_view, check_size_constraint)},
        {"resizeView", slotOf(&IPlugFrame::resizeView), THEIR_SLOT(3, v3_plugin_frame, resize_view)},
        {"onFDIsSet", slotOf(&IEventHandler::onFDIsSet), THEIR_SLOT(3, v3_event_handler, on_fd_is_set)},
        {"onTimer", slotOf(&ITimerHandler::onTimer), THEIR_SLOT(3, v3_timer_handler, on_timer)},
        {"registerEventHandler", slotOf(&IRunLoop::registerEventHandler),
         THEIR_SLOT(3, v3_run_loop, register_event_handler)},
        {"unregisterEventHandler", slotOf(&IRunLoop::unregisterEventHandler),
         THEIR_SLOT(3, v3_run_loop, unregister_event_handler)},
        {"registerTimer", slotOf(&IRunLoop::registerTimer), THEIR_SLOT(3, v3_run_loop, register_timer)},
        {"unregisterTimer", slotOf(&IRunLoop::unregisterTimer), THEIR_SLOT(3, v3_run_loop, unregister_timer)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ours, c.theirs) << c.name;
    // The bases' counts used above.
    EXPECT_EQ(sizeof(v3_funknown) / kPointer, 3u);
    EXPECT_EQ(sizeof(v3_plugin_base) / kPointer, 2u);
    EXPECT_EQ(sizeof(v3_plugin_factory) / kPointer, 4u);
}

#define SAME_FIELD(ours, theirs, a, b)                                         \
    EXPECT_EQ(offsetof(ours, a), offsetof(theirs, b)) << #ours "::" #a;        \
    EXPECT_EQ(sizeof(ours::a), sizeof(static_cast<theirs*>(nullptr)->b)) << #ours "::" #a

TEST(Vst3Declarations, StructuresHaveTheSameLayout) {
    EXPECT_EQ(sizeof(PFactoryInfo), sizeof(v3_factory_info));
    SAME_FIELD(PFactoryInfo, v3_factory_info, url, url);
    SAME_FIELD(PFactoryInfo, v3_factory_info, email, email);
    SAME_FIELD(PFactoryInfo, v3_factory_info, flags, flags);
    EXPECT_EQ(sizeof(PClassInfo), sizeof(v3_class_info));
    SAME_FIELD(PClassInfo, v3_class_info, cardinality, cardinality);
    SAME_FIELD(PClassInfo, v3_class_info, category, category);
    SAME_FIELD(PClassInfo, v3_class_info, name, name);
    EXPECT_EQ(sizeof(PClassInfo2), sizeof(v3_class_info_2));
    SAME_FIELD(PClassInfo2, v3_class_info_2, classFlags, class_flags);
    SAME_FIELD(PClassInfo2, v3_class_info_2, subCategories, sub_categories);
    SAME_FIELD(PClassInfo2, v3_class_info_2, vendor, vendor);
    SAME_FIELD(PClassInfo2, v3_class_info_2, version, version);
    SAME_FIELD(PClassInfo2, v3_class_info_2, sdkVersion, sdk_version);
    EXPECT_EQ(sizeof(PClassInfoW), sizeof(v3_class_info_3));
    SAME_FIELD(PClassInfoW, v3_class_info_3, name, name);
    SAME_FIELD(PClassInfoW, v3_class_info_3, classFlags, class_flags);
    SAME_FIELD(PClassInfoW, v3_class_info_3, subCategories, sub_categories);
    SAME_FIELD(PClassInfoW, v3_class_info_3, vendor, vendor);
    SAME_FIELD(PClassInfoW, v3_class_info_3, sdkVersion, sdk_version);
    EXPECT_EQ(sizeof(BusInfo), sizeof(v3_bus_info));
    SAME_FIELD(BusInfo, v3_bus_info, channelCount, channel_count);
    SAME_FIELD(BusInfo, v3_bus_info, name, bus_name);
    SAME_FIELD(BusInfo, v3_bus_info, busType, bus_type);
    SAME_FIELD(BusInfo, v3_bus_info, flags, flags);
    EXPECT_EQ(sizeof(RoutingInfo), sizeof(v3_routing_info));
    EXPECT_EQ(sizeof(ProcessSetup), sizeof(v3_process_setup));
    SAME_FIELD(ProcessSetup, v3_process_setup, maxSamplesPerBlock, max_block_size);
    SAME_FIELD(ProcessSetup, v3_process_setup, sampleRate, sample_rate);
    EXPECT_EQ(sizeof(AudioBusBuffers), sizeof(v3_audio_bus_buffers));
    SAME_FIELD(AudioBusBuffers, v3_audio_bus_buffers, silenceFlags, channel_silence_bitset);
    SAME_FIELD(AudioBusBuffers, v3_audio_bus_buffers, channelBuffers32, channel_buffers_32);
    EXPECT_EQ(sizeof(ProcessData), sizeof(v3_process_data));
    SAME_FIELD(ProcessData, v3_process_data, numSamples, nframes);
    SAME_FIELD(ProcessData, v3_process_data, numOutputs, num_output_buses);
    SAME_FIELD(ProcessData, v3_process_data, inputs, inputs);
    SAME_FIELD(ProcessData, v3_process_data, outputs, outputs);
    SAME_FIELD(ProcessData, v3_process_data, inputParameterChanges, input_params);
    SAME_FIELD(ProcessData, v3_process_data, outputParameterChanges, output_params);
    SAME_FIELD(ProcessData, v3_process_data, inputEvents, input_events);
    SAME_FIELD(ProcessData, v3_process_data, processContext, ctx);
    EXPECT_EQ(sizeof(ParameterInfo), sizeof(v3_param_info));
    SAME_FIELD(ParameterInfo, v3_param_info, title, title);
    SAME_FIELD(ParameterInfo, v3_param_info, shortTitle, short_title);
    SAME_FIELD(ParameterInfo, v3_param_info, units, units);
    SAME_FIELD(ParameterInfo, v3_param_info, stepCount, step_count);
    SAME_FIELD(ParameterInfo, v3_param_info, defaultNormalizedValue, default_normalised_value);
    SAME_FIELD(ParameterInfo, v3_param_info, unitId, unit_id);
    SAME_FIELD(ParameterInfo, v3_param_info, flags, flags);
    EXPECT_EQ(sizeof(UnitInfo), sizeof(v3_unit_info));
    SAME_FIELD(UnitInfo, v3_unit_info, name, name);
    SAME_FIELD(UnitInfo, v3_unit_info, programListId, program_list_id);
    EXPECT_EQ(sizeof(ProgramListInfo), sizeof(v3_program_list_info));
    SAME_FIELD(ProgramListInfo, v3_program_list_info, programCount, programCount);
    EXPECT_EQ(sizeof(ViewRect), sizeof(v3_view_rect));
    // A double after three ints: at 16 on every target here (32-bit
    // Windows packs to 8, the others align doubles naturally).
    EXPECT_EQ(offsetof(ProcessSetup, sampleRate), 16u);
    EXPECT_EQ(offsetof(ParameterInfo, defaultNormalizedValue), 776u);
    EXPECT_EQ(kResultOk, V3_OK);
    EXPECT_EQ(kNoInterface, static_cast<tresult>(V3_NO_INTERFACE));
    EXPECT_EQ(kInvalidArgument, static_cast<tresult>(V3_INVALID_ARG));
    EXPECT_EQ(kNotImplemented, static_cast<tresult>(V3_NOT_IMPLEMENTED));
    EXPECT_EQ(kNotInitialized, static_cast<tresult>(V3_NOT_INITIALIZED));
    EXPECT_EQ(static_cast<std::uint32_t>(ParameterInfo::kIsProgramChange), V3_PARAM_PROGRAM_CHANGE);
    EXPECT_EQ(speaker::kM, static_cast<SpeakerArrangement>(V3_SPEAKER_M));
}

// Calls into the plug-in through the other copy's tables: a wrong slot,
// structure or calling convention shows here as a wrong answer or a crash.
TEST_F(Vst3Test, TheOtherCopyDrivesThePlugin) {
    auto** factory = reinterpret_cast<v3_plugin_factory_cpp**>(pluginFactory());
    v3_factory_info info{};
    ASSERT_EQ((*factory)->v1.get_factory_info(factory, &info), V3_OK);
    EXPECT_STREQ(info.vendor, "ORVA");
    ASSERT_EQ((*factory)->v1.num_classes(factory), 1);
    v3_class_info_2 classInfo{};
    ASSERT_EQ((*factory)->v2.get_class_info_2(factory, 0, &classInfo), V3_OK);
    EXPECT_STREQ(classInfo.name, "Sprinz");
    EXPECT_STREQ(classInfo.category, "Audio Module Class");
    EXPECT_STREQ(classInfo.sub_categories, "Fx|Pitch Shift");
    v3_class_info_3 wide{};
    ASSERT_EQ((*factory)->v3.get_class_info_utf16(factory, 0, &wide), V3_OK);
    EXPECT_EQ(wide.vendor[0], 'O');

    void* object = nullptr;
    ASSERT_EQ((*factory)->v1.create_instance(factory, classInfo.class_id, v3_component_iid, &object), V3_OK);
    auto** component = static_cast<v3_component_cpp**>(object);
    EXPECT_EQ((*component)->comp.get_bus_count(component, V3_AUDIO, V3_OUTPUT), 1);
    v3_bus_info bus{};
    ASSERT_EQ((*component)->comp.get_bus_info(component, V3_AUDIO, V3_OUTPUT, 0, &bus), V3_OK);
    EXPECT_EQ(bus.channel_count, 2);
    EXPECT_EQ(bus.flags, static_cast<std::uint32_t>(V3_DEFAULT_ACTIVE));

    void* controllerObject = nullptr;
    ASSERT_EQ((*component)->query_interface(component, v3_edit_controller_iid, &controllerObject), V3_OK);
    auto** controller = static_cast<v3_edit_controller_cpp**>(controllerObject);
    EXPECT_EQ((*controller)->ctrl.get_parameter_count(controller), 10);
    v3_param_info param{};
    ASSERT_EQ((*controller)->ctrl.get_parameter_info(controller, 1, &param), V3_OK);
    EXPECT_EQ(param.param_id, 1u);
    EXPECT_EQ(param.units[0], 'm');
    EXPECT_EQ((*controller)->ctrl.normalised_parameter_to_plain(controller, 1, 1.0), 60.0);
    EXPECT_EQ((*controller)->ctrl.set_parameter_normalised(controller, 8, 0.5), V3_OK);
    EXPECT_EQ((*controller)->ctrl.get_parameter_normalised(controller, 8), 0.5);

    void* processorObject = nullptr;
    ASSERT_EQ((*component)->query_interface(component, v3_audio_processor_iid, &processorObject), V3_OK);
    auto** processor = static_cast<v3_audio_processor_cpp**>(processorObject);
    v3_process_setup setup{V3_REALTIME, V3_SAMPLE_32, 256, 48000.0};
    EXPECT_EQ((*processor)->proc.setup_processing(processor, &setup), V3_OK);
    v3_speaker_arrangement mono = V3_SPEAKER_M;
    EXPECT_EQ((*processor)->proc.set_bus_arrangements(processor, &mono, 1, &mono, 1), V3_OK);
    EXPECT_EQ((*component)->comp.set_active(component, 1), V3_OK);
    EXPECT_EQ((*processor)->proc.get_tail_samples(processor), 15360u);
    EXPECT_EQ((*component)->comp.set_active(component, 0), V3_OK);

    void* unitObject = nullptr;
    ASSERT_EQ((*component)->query_interface(component, v3_unit_information_iid, &unitObject), V3_OK);
    auto** units = static_cast<v3_unit_information_cpp**>(unitObject);
    v3_str_128 name{};
    ASSERT_EQ((*units)->unit.get_program_name(units, 1, 0, name), V3_OK);
    EXPECT_NE(name[0], 0);

    for (void* o : {unitObject, processorObject, controllerObject, object}) {
        auto** unknown = static_cast<v3_funknown**>(o);
        (*unknown)->unref(unknown);
    }
    (*factory)->unref(factory);
}

}  // namespace
}  // namespace vst3_test
