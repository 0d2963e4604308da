-- The global functions of a setup. Every new project includes this file, and the scripts that a
-- new project starts with call the functions below (a screen's "On Cancel" asks
-- g_ConfirmSetupAbort, the "On Shutdown" events end with g_HandleSystemReboot). A project may
-- add functions of its own in its Global Functions event, which runs after this file.

-- Asks whether the user really wants to leave the setup; true for Yes.
function g_ConfirmSetupAbort()
	local answer = Dialog.Message("Setup", "Are you sure you want to cancel the setup?", MB_YESNO, MB_ICONQUESTION);
	return answer == IDYES;
end

-- Called last in the "On Shutdown" events. The setup engine offers no action that restarts the
-- machine, so there is nothing to do here; a project whose files need a restart tells the user
-- so in its own "On Shutdown" script, before this call.
function g_HandleSystemReboot()
end
